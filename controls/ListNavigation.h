#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// The rules that the list dialogs share: they show one entry of a list at a time, move between entries
// with four buttons, and size lists with count edits.
namespace quellix {

enum class ListMove { First, Previous, Next, Last };

// The index (from 0) that a move leads to from entry `index` of a list of `count` entries, or nullopt
// when the button does nothing at all: First and Previous on the first entry, Next and Last on the
// last (or beyond it). Only a move that has a target reads the shown entry back first.
std::optional<int> ListMoveTarget(ListMove move, int index, int count);

// A count typed into a count edit, as the list may take it.
struct CountCheck {
    int Count = 0;          // the typed count clamped at 0
    bool TooLarge = false;  // above the list's maximum: refused, the list keeps its count
};
CountCheck CheckCount(int typed, int maximum);

// The message that refuses a count above the maximum, e.g. "The number of layers cannot be more than
// 999." for ("layers", 999).
std::string TooLargeCountText(const std::string& whatCounted, int maximum);

// The most entries a count edit lets a list have. A column holds at most 999 sublayers, so at most 999
// layers; the engine takes at most 400 time periods. Output times and depths have no limit in the run,
// but each costs a row of results per simulation; 10000 is far beyond any design and small enough to
// allocate at once.
inline constexpr int kMaxLayerCount = 999;
inline constexpr int kMaxPeriodCount = 400;
inline constexpr int kMaxOutputTimeCount = 10000;
inline constexpr int kMaxOutputDepthCount = 10000;

// A list edited in a dialog under a count edit. The count applies at every keystroke, so typing "12"
// over "3" passes through "1": entries beyond a smaller count are only hidden, and a larger count brings
// them back within the same dialog session. Taken() hands back the entries up to the count, which is
// when the hidden ones are dropped.
template <class T>
class CountedList {
  public:
    CountedList() = default;
    explicit CountedList(std::vector<T> entries)
        : Entries(std::move(entries)), Shown(static_cast<int>(Entries.size())) {}

    int Count() const { return Shown; }
    // Sets the count (clamped at 0); entries added beyond what the list ever held are copies of filler.
    void SetCount(int count, const T& filler = T{}) {
        Shown = std::max(count, 0);
        if (static_cast<int>(Entries.size()) < Shown) Entries.resize(static_cast<std::size_t>(Shown), filler);
    }
    // Entry i (from 0) of the counted entries.
    T& operator[](int i) { return Entries.at(static_cast<std::size_t>(i)); }
    const T& operator[](int i) const { return Entries.at(static_cast<std::size_t>(i)); }
    // The counted entries, as OK hands them back.
    std::vector<T> Taken() const { return std::vector<T>(Entries.begin(), Entries.begin() + Shown); }

  private:
    std::vector<T> Entries;  // every entry held in this session, also those beyond the count
    int Shown = 0;
};

}  // namespace quellix
