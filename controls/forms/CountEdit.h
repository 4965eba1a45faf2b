#pragma once

#include "controls/forms/IntegerEdit.h"

#include <string>

namespace quellix {

// The count edit beside a list: an integer edit whose count applies as it is typed. A negative count
// counts as 0. A count above the list's maximum is not applied: the text stays as typed, marked, and
// leaving the edit or the dialog's OK refuses it with "The number of layers cannot be more than 999."
// (caption "Warning"), so that the digits typed so far are never taken for the count. A count above
// the maximum that came from the model (SetCount) is taken as it is.
class TCountEdit : public TIntegerEdit {
    Q_OBJECT

  public:
    // whatCounted names the entries in the message, e.g. "layers".
    TCountEdit(std::string whatCounted, int maximum, QWidget* parent = nullptr);

    // The count applied last: set by SetCount or typed and accepted; never negative.
    int Count() const { return Applied; }
    // Shows a count from the model without checking or announcing it (filling a dialog). A count above
    // the maximum is shown as it is, so OK without edits hands it back unchanged.
    void SetCount(int count);

  signals:
    // After the user changed the count to an accepted value different from the one applied before.
    void CountChanged(int count);

  protected:
    QString NumberProblem() const override;

  private:
    void CountTyped();

    std::string WhatCounted;
    int Maximum = 0;
    int Applied = 0;
    bool Writing = false;
};

}  // namespace quellix
