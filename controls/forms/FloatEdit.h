#pragma once

#include "controls/forms/NumericEdit.h"

namespace quellix {

// The edit of a real number (see TNumericEdit for what it does while typing and on leaving). A new edit
// shows "0" with Value 0. Numbers are read and shown with "." whatever the user's locale; a number is
// shown rounded to 15 significant digits, with an exponent below 0.00001 ("1E-6").
class TFloatEdit : public TNumericEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE WriteValue)

  public:
    explicit TFloatEdit(QWidget* parent = nullptr);

    // The number last accepted; reading never parses the text.
    double Value() const { return Rules.Value; }

    // Shows v. When the shown text changes, the change is handled as a typed one (UserOnChange runs) and
    // Value ends as the number of the shown text, i.e. v rounded to 15 significant digits; when the text
    // stays the same nothing is raised and Value keeps v exactly.
    void WriteValue(double v);

  protected:
    TextVerdict ChangeText(std::string_view text) override { return Rules.Change(text); }
    bool ExitText(std::string_view text) override { return Rules.Exit(text); }
    const std::string& LastText() const override { return Rules.LastValidText; }
    bool Converts(std::string_view text) const override { return TFloatText::Convert(text).has_value(); }
    bool CanContinue(std::string_view text) const override { return TFloatText::CanContinue(text); }

  private:
    TFloatText Rules;
};

}  // namespace quellix
