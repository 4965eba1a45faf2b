#pragma once

#include <string>

namespace quellix {

// What a run shows while it computes: the "Run Model" window implements it (through the interaction
// service for its message boxes); tests fake it with scripted answers. The engine calls it on the one
// thread of the run and runs no event loop itself; an implementation may let pending paint events run
// inside its progress calls (the window does, so that it stays drawn), but never user input.
class RunUi {
  public:
    virtual ~RunUi() = default;

    // The progress bar (0 to RunProgressMax). The engine reads the position once at the start of a run
    // (a run starts where the previous one left the bar) and then sets every new position; positions
    // beyond RunProgressMax may be set, the bar then stays full.
    virtual int ProgressPosition() const = 0;
    virtual void SetProgressPosition(int position) = 0;

    // The text of the percent label, written by the peak search.
    virtual void SetPercentText(const std::string& text) = 0;

    // A message box with an OK button and the error icon (caption RunInputErrorCaption for the input
    // problems of a run).
    virtual void ShowError(const std::string& caption, const std::string& text) = 0;

    // A question with Yes and No buttons and the error icon; true for Yes.
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;

    // Whether the user has asked to stop the run (the window's Cancel). The engine asks at every
    // contour point and within the long series of a point, so the answer must come at once. A run
    // stopped so leaves the model as it was before the run and shows RunStoppedText through ShowError
    // with the caption RunStoppedCaption.
    virtual bool StopRequested() { return false; }
};

// The progress bar's maximum: nine million. The inversion advances the bar by a step that makes a whole
// run ten million, so the bar is full a little before the end.
inline constexpr int RunProgressMax = 9000000;

inline constexpr const char* RunInputErrorCaption = "Error in Input Data";
inline constexpr const char* RunWarningCaption = "Warning";
inline constexpr const char* RunErrorCaption = "Error in Run";
inline constexpr const char* RunStoppedCaption = "Run Model";
inline constexpr const char* RunStoppedText = "The run was stopped.";

}  // namespace quellix
