#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quellix {

// A small window that shows how far a long piece of work on the window's thread has come, with a
// Cancel button ("CancelBtn") and the bar ("ProgressBar") under a line of text ("ProgressLabel"). It is
// shown without a modal loop: the work calls Step, which repaints the windows and lets the user press
// Cancel (about twenty times a second, never more often than every 50 ms). While it is shown it keeps
// the user out of the window it belongs to (window-modal), so that nothing the work reads can change
// under it. Work that runs elsewhere (on a thread) shows it non-modal and listens to CancelRequested.
class ProgressForm : public QDialog {
    Q_OBJECT

  public:
    // Shown at once over the window of `owner`; maximum 0 shows a bar that only says "busy".
    ProgressForm(QWidget* owner, const QString& caption, const QString& text, int maximum,
                 Qt::WindowModality modality = Qt::WindowModal);
    ~ProgressForm() override;

    // The work has come to `value`, with this text (an empty text keeps the one shown). Returns false
    // once the user has pressed Cancel (or closed the window): the work is then to stop.
    bool Step(int value, const QString& text = {});
    void SetMaximum(int maximum);
    bool Cancelled() const { return WasCancelled; }

    // Escape and the close box cancel, and leave the window to its owner to close.
    void reject() override;

  signals:
    // Cancel, Escape or the close box.
    void CancelRequested();

  private:
    QLabel* Label = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* CancelBtn = nullptr;
    QElapsedTimer SinceEvents;
    bool WasCancelled = false;
};

}  // namespace quellix
