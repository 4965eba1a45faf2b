// The chart panel's chart off the screen: as an image, on the clipboard, printed, and saved as PNG.
#include "results/charts/forms/ChartPanel.h"

#include "platform/forms/Interaction.h"
#include "platform/forms/PrintFile.h"
#include "results/charts/forms/ChartDepthItem.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>

#include <optional>

namespace quellix {

QImage ChartPanel::Image() {
    // The scroll bar is the screen's, not the chart's.
    const bool bar = !LegendBar->isHidden();
    LegendBar->hide();
    QImage image = Graph->grab().toImage();
    LegendBar->setVisible(bar);
    return image;
}

void ChartPanel::CopyToClipboard() {
    QApplication::clipboard()->setImage(Image());
}

bool ChartPanel::PrintChart() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!UiInteraction().Print(printer)) return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        UiInteraction().Message(tr("Error"), tr("The chart could not be printed."), MessageIcon::Error,
                                MessageButtons::Ok);
        return false;
    }
    const QRect page = painter.viewport();
    // The 3D box and the curves item are printed as they are drawn, not from the pictures the view keeps
    // of them: at the printer's resolution those pictures would be as large as the page.
    const QGraphicsItem::CacheMode depthCache = DepthItem->cacheMode();
    const QGraphicsItem::CacheMode curvesCache = CurvesItem->cacheMode();
    DepthItem->setCacheMode(QGraphicsItem::NoCache);
    CurvesItem->setCacheMode(QGraphicsItem::NoCache);
    const bool bar = !LegendBar->isHidden();
    LegendBar->hide();
    Graph->render(&painter, QRectF(page), Graph->viewport()->rect(), Qt::KeepAspectRatio);
    LegendBar->setVisible(bar);
    DepthItem->setCacheMode(depthCache);
    CurvesItem->setCacheMode(curvesCache);
    painter.end();
    return true;
}

void ChartPanel::SetDocumentName(const QString& title, int modelId) {
    DocumentTitle = title;
    DocumentModel = modelId;
}

bool ChartPanel::SaveAsPng() {
    std::filesystem::path proposed =
        ProposedDocumentFile(DocumentTitle, DocumentModel, QStringLiteral(".png"));
    if (!SaveFolder.empty()) proposed = SaveFolder / proposed.filename();
    std::optional<std::filesystem::path> chosen =
        UiInteraction().SaveFile(tr("Save Chart as PNG"), proposed, tr("PNG Images (*.png)"));
    if (!chosen) return false;
    std::filesystem::path path = *chosen;
    if (!path.has_extension()) path += ".png";

    QSaveFile file(QString::fromStdString(path.string()));
    const QImage image = Image();
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        file.cancelWriting();
        UiInteraction().Message(
            tr("Error"), tr("The chart could not be saved to %1.").arg(QString::fromStdString(path.string())),
            MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    SaveFolder = path.parent_path();
    return true;
}

}  // namespace quellix
