#include "app/PictureFile.h"

#include "app/decoder/MetafileChecks.h"
#include "platform/DecoderProcess.h"

#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <string_view>

namespace quellix {

namespace {

// The largest metafile read: a symbol picture has no use for more.
constexpr qint64 kMaxMetafileBytes = 64 * 1024 * 1024;

QImage RenderSvg(const QByteArray& svg, QSize size) {
    if (svg.isEmpty()) return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return picture;
}

QImage Refused(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return {};
}

}  // namespace

QImage ReadPictureFile(const std::filesystem::path& file, QSize drawSize, std::string* reason) {
    const QString name = QString::fromStdString(file.string());
    const QString suffix = QString::fromStdString(file.extension().string()).toLower();
    if (suffix != ".emf" && suffix != ".wmf") {
        QImage picture(name);
        if (picture.isNull()) return Refused(reason, "it is not a picture, or it is damaged.");
        return picture;
    }

    QFile in(name);
    if (!in.open(QIODevice::ReadOnly)) return Refused(reason, in.errorString().toStdString() + ".");
    if (in.size() > kMaxMetafileBytes) return Refused(reason, "it is larger than a picture for a symbol may be.");
    const QByteArray bytes = in.readAll();
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    const bool emf = suffix == ".emf";
    // The libraries trust the lengths a metafile states; a file whose records do not hold what they
    // claim never reaches them.
    if (const std::string refusal = emf ? EmfRefusal(view) : WmfRefusal(view); !refusal.empty())
        return Refused(reason, refusal);
    QByteArray svg;
    try {
        RunDecoder(emf ? "emf" : "wmf", file, {std::to_string(drawSize.width()), std::to_string(drawSize.height())},
                   [&](char tag, std::string_view payload) {
                       if (tag != kDecodedPicture || !svg.isEmpty())
                           throw DecoderFailure("its reader answered with something that is not the file's content.");
                       svg = QByteArray(payload.data(), qsizetype(payload.size()));
                   });
    } catch (const DecoderRefusal& refusal) {
        return Refused(reason, refusal.what());
    } catch (const DecoderFailure& failure) {
        return Refused(reason, failure.what());
    }
    const QImage picture = RenderSvg(svg, drawSize);
    if (picture.isNull()) return Refused(reason, "its drawing cannot be shown.");
    return picture;
}

}  // namespace quellix
