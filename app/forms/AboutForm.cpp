/*
 * The About dialog lays out two widgets that paint themselves beside a version label, with a
 * default Continue button that accepts the dialog. One widget draws the product name as a text
 * outline filled with a vertical gradient; it takes its minimum size from the font's metrics when
 * it is built, so the layout never squeezes the lettering. The other is a fixed-size column of
 * five coloured bands under a black frame. The dialog's fields point at these widgets, and their
 * object names let them be looked up by name.
 */
#include "app/forms/AboutForm.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace quellix {

namespace {

const char* const kProductName = "ROVIVOZe7";
const int kNamePixels = 40;

// A text filled with a gradient from navy at the top to teal at the bottom.
class GradientText : public QWidget {
  public:
    GradientText(const QString& text, QWidget* parent) : QWidget(parent), Text(text) {
        QFont font("Arial");
        font.setPixelSize(kNamePixels);
        font.setBold(true);
        setFont(font);
        const QFontMetrics metrics(font);
        // The 8 extra pixels are the 4-pixel margin that paintEvent offsets the text by on each
        // side; without them the last glyph could be clipped at the minimum size.
        setMinimumSize(metrics.horizontalAdvance(Text) + 8, metrics.height() + 8);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QFontMetrics metrics(font());
        // The text becomes a path whose baseline sits at 4 + ascent, so its tops start at the
        // margin; filling a path rather than drawing text lets the gradient colour the glyphs
        // themselves.
        path.addText(4, 4 + metrics.ascent(), font(), Text);
        // The gradient spans the widget's whole height, not just the text's, so a widget stretched
        // taller by its layout moves the teal end below the letters.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0, 0, 128));
        gradient.setColorAt(1, QColor(0, 128, 128));
        painter.fillPath(path, gradient);
    }

  private:
    QString Text;
};

// A liner column: a few layers in the colours a model diagram might give them.
class LinerPicture : public QWidget {
  public:
    explicit LinerPicture(QWidget* parent) : QWidget(parent) { setFixedSize(64, 96); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const std::array<QColor, 5> layers = {QColor(128, 128, 128), QColor(0, 0, 0), QColor(160, 120, 60),
                                              QColor(230, 200, 120), QColor(90, 140, 200)};
        // Integer division: at the fixed height of 96 each of the 5 bands is 19 pixels, 95 in all,
        // so the bottom row is left unfilled inside the frame.
        const int height = this->height() / static_cast<int>(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i)
            painter.fillRect(0, static_cast<int>(i) * height, width(), height, layers[i]);
        painter.setPen(Qt::black);
        // Shrunk by one pixel on the right and bottom so that those edges of the frame fall inside
        // the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutForm");
    setWindowTitle("About");

    ProgramIcon = new LinerPicture(this);
    ProgramIcon->setObjectName("ProgramIcon");
    ProductName = new GradientText(kProductName, this);
    ProductName->setObjectName("ProductName");
    VersionLabel = new QLabel("Version 7.063", this);
    VersionLabel->setObjectName("VersionLabel");
    ContinueBtn = new QPushButton("Continue", this);
    ContinueBtn->setObjectName("ContinueBtn");
    ContinueBtn->setDefault(true);
    connect(ContinueBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(ProductName);
    texts->addWidget(VersionLabel);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(ProgramIcon);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ContinueBtn, 0, Qt::AlignHCenter);
}

}  // namespace quellix
