#include "platform/forms/ProgressForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quellix {
namespace {

// Events run at most this often while the work goes on (milliseconds): often enough for the windows
// to repaint and Cancel to answer, seldom enough to cost the work nothing to speak of.
constexpr qint64 kEventInterval = 50;

}  // namespace

ProgressForm::ProgressForm(QWidget* owner, const QString& caption, const QString& text, int maximum,
                           Qt::WindowModality modality)
    : QDialog(owner != nullptr ? owner->window() : nullptr) {
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(caption);
    setWindowModality(modality);
    Label = new QLabel(text, this);
    Label->setObjectName(QStringLiteral("ProgressLabel"));
    Label->setMinimumWidth(320);
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("ProgressBar"));
    Bar->setRange(0, maximum);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &ProgressForm::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(Bar);
    layout->addLayout(buttons);

    show();
    // Painted before the work on this thread begins; work elsewhere lets the event loop paint it.
    if (modality != Qt::NonModal) QCoreApplication::processEvents();
    SinceEvents.start();
}

ProgressForm::~ProgressForm() = default;

void ProgressForm::SetMaximum(int maximum) {
    Bar->setRange(0, maximum);
}

bool ProgressForm::Step(int value, const QString& text) {
    if (SinceEvents.elapsed() >= kEventInterval) {
        if (Bar->maximum() > 0) Bar->setValue(std::min(value, Bar->maximum()));
        if (!text.isEmpty()) Label->setText(text);
        QCoreApplication::processEvents();
        SinceEvents.restart();
    }
    return !WasCancelled;
}

void ProgressForm::reject() {
    if (WasCancelled) return;
    WasCancelled = true;
    CancelBtn->setEnabled(false);
    emit CancelRequested();
}

}  // namespace quellix
