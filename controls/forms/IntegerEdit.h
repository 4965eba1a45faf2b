#pragma once

#include "controls/forms/NumericEdit.h"

namespace quellix {

// The edit of a whole number in the 32-bit signed range (see TNumericEdit for what it does while typing
// and on leaving). A new edit shows "0" with Value 0.
class TIntegerEdit : public TNumericEdit {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE WriteValue)

  public:
    explicit TIntegerEdit(QWidget* parent = nullptr);

    // The number last accepted; reading never parses the text.
    int Value() const { return Rules.Value; }

    // Shows v; a changed text is handled as a typed one (UserOnChange runs).
    void WriteValue(int v);

  protected:
    TextVerdict ChangeText(std::string_view text) override { return Rules.Change(text); }
    bool ExitText(std::string_view text) override { return Rules.Exit(text); }
    const std::string& LastText() const override { return Rules.LastValidText; }
    bool Converts(std::string_view text) const override { return TIntegerText::Convert(text).has_value(); }
    bool CanContinue(std::string_view text) const override { return TIntegerText::CanContinue(text); }

  private:
    TIntegerText Rules;
};

}  // namespace quellix
