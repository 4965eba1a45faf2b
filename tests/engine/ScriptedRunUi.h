#pragma once

#include "engine/RunUi.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace quellix::test {

// A RunUi that answers from a script. Every error box and question must have been scripted (caption
// and a piece of its text); anything else fails the test at once and is answered No. The prompts shown
// are kept for inspection.
class ScriptedRunUi : public RunUi {
  public:
    struct Prompt {
        bool Question = false;
        std::string Caption;
        std::string Text;
    };

    ~ScriptedRunUi() override {
        EXPECT_TRUE(script_.empty()) << script_.size() << " scripted prompt(s) never shown, the first \""
                                     << (script_.empty() ? "" : script_.front().TextPart) << "\"";
    }

    void ExpectError(const std::string& textPart) {
        script_.push_back({false, RunInputErrorCaption, textPart});
    }
    void ExpectRunError(const std::string& textPart) {
        script_.push_back({false, RunErrorCaption, textPart});
    }
    void ExpectQuestion(const std::string& textPart, bool answer) {
        script_.push_back({true, RunWarningCaption, textPart, answer});
    }
    // The user stops the run when the engine asks for the `calls`-th time (1 the first); the message
    // of a stopped run is then expected.
    void StopAt(long long calls) {
        stopAt_ = calls;
        script_.push_back({false, RunStoppedCaption, RunStoppedText});
    }
    // The user stops the run at its `calls`-th progress call (1 the first): every later question
    // whether to stop is answered yes, and the message of a stopped run is expected.
    void StopAtProgress(long long calls) {
        stopAtProgress_ = calls;
        script_.push_back({false, RunStoppedCaption, RunStoppedText});
    }
    // How often the engine asked whether to stop: once at every contour point and more.
    long long StopChecks() const { return stopChecks_; }
    // The progress calls made after the user stopped the run (StopAtProgress).
    long long ProgressAfterStop() const { return progressAfterStop_; }

    int ProgressPosition() const override { return position_; }
    void SetProgressPosition(int position) override {
        position_ = position;
        if (stopAtProgress_ > 0 && progressCalls_ >= stopAtProgress_) ++progressAfterStop_;
        ++progressCalls_;
    }
    void SetPercentText(const std::string& text) override { percentText_ = text; }
    void ShowError(const std::string& caption, const std::string& text) override {
        Show(false, caption, text);
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        return Show(true, caption, text);
    }
    bool StopRequested() override {
        ++stopChecks_;
        return (stopAt_ > 0 && stopChecks_ >= stopAt_) ||
               (stopAtProgress_ > 0 && progressCalls_ >= stopAtProgress_);
    }

    const std::vector<Prompt>& Shown() const { return shown_; }
    void SetStartPosition(int position) { position_ = position; }
    int Position() const { return position_; }

  private:
    struct Expected {
        bool Question;
        std::string Caption;
        std::string TextPart;
        bool Answer = false;
    };

    bool Show(bool question, const std::string& caption, const std::string& text) {
        shown_.push_back({question, caption, text});
        if (script_.empty()) {
            ADD_FAILURE() << "unexpected " << (question ? "question" : "error box") << " \"" << caption
                          << "\": " << text;
            return false;
        }
        const Expected expected = script_.front();
        script_.pop_front();
        EXPECT_EQ(question, expected.Question) << text;
        EXPECT_EQ(caption, expected.Caption) << text;
        EXPECT_NE(text.find(expected.TextPart), std::string::npos)
            << "expected \"" << expected.TextPart << "\" in: " << text;
        return expected.Answer;
    }

    std::deque<Expected> script_;
    std::vector<Prompt> shown_;
    std::string percentText_;
    int position_ = 0;
    long long stopAt_ = 0;
    long long stopChecks_ = 0;
    long long stopAtProgress_ = 0;
    long long progressCalls_ = 0;
    long long progressAfterStop_ = 0;
};

}  // namespace quellix::test
