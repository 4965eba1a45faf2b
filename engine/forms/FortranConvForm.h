#pragma once

#include "engine/RunUi.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace quellix {

struct ModelDocument;

// The "Run Model" window, shown without a modal loop while a model runs and hidden again afterwards.
// Its OK button only sets the window's result; Cancel (also Escape) sets it and, during a run, stops
// the run: the engine leaves the model as it was and "The run was stopped." is shown. It is what the
// engine shows while it computes: the bar with its percent beside "Please Wait......", the peak
// search's text and the engine's message boxes (through the interaction service). An input problem of
// the run, which stops it, and a stop hide the window before their message. The run holds the window's
// thread, so the engine's progress calls and its questions whether to stop let the event loop run
// (about ten times a second, never more often than every 100 ms). The window is application-modal, so
// the only input that reaches a window meanwhile is this window's own: its Cancel.
class TFortranConvForm : public QDialog, public RunUi {
    Q_OBJECT

  public:
    explicit TFortranConvForm(QWidget* parent = nullptr);

    // Runs the model with the engine; returns when the engine has finished: false when the run stopped at
    // an error (the model's results are those it had before). An exception of the engine leaves the model
    // as the engine left it and is passed on.
    bool RunClick(ModelDocument& model);

    int ProgressPosition() const override;
    void SetProgressPosition(int position) override;
    void SetPercentText(const std::string& text) override;
    void ShowError(const std::string& caption, const std::string& text) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    bool StopRequested() override;

    void OkBtnClick();
    void CancelBtnClick();

    // Escape and the window manager's close request act as Cancel does and leave the window open.
    void reject() override;

    // Controls, in declaration order. The bar runs from 0 to 9000000.
    QPushButton* OkBtn = nullptr;
    QPushButton* Run = nullptr;  // hidden
    QPushButton* CancelBtn = nullptr;
    QFrame* Panel1 = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* WaitLabel = nullptr;
    QLabel* ProgressLabel = nullptr;
    QLabel* PercentLabel = nullptr;  // the peak search writes its progress text here

  private:
    void ShowPercent();
    // Lets pending paint, expose and timer events run when 100 ms have passed since they last did.
    void KeepPainted();

    int ShownPercent = -1;
    bool Running = false;      // between the start and the end of RunClick
    bool StopPending = false;  // Cancel during the run

    QElapsedTimer SinceEvents;
};

// The one "Run Model" window while the program runs; main owns it.
extern QPointer<TFortranConvForm> FortranConvForm;

}  // namespace quellix
