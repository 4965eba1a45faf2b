// Truncations and random mutations of the version-6 fixtures: the reader must never crash, read past
// a buffer or hang, and must leave a model whose lists agree with their counts. Seeds are fixed, so a
// failure repeats; the trace names the fixture, the seed and the mutation round.

#include "model/version6/Version6Import.h"

#include "model/records/Preferences.h"
#include "tests/model/version6/Version6TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quellix {
namespace {

using version6test::ExpectListsAgreeWithCounts;
using version6test::FixtureBytes;

struct Fixture {
    const char* input;
    const char* companion;  // nullptr: none
};

constexpr Fixture kFixtures[] = {
    {"v6-sectioned.in", nullptr},
    {"v6-sectioned-periods.in", nullptr},
    {"v6-older.in", nullptr},
    {"v6-older-periods.in", "v6-older-periods.fil"},
};

int LinesOf(std::string_view text) {
    int lines = 1;
    for (char c : text)
        if (c == '\n') ++lines;
    return lines;
}

// What every import must give, whatever the file held.
void ExpectSoundResult(const Version6Result& r, std::string_view input,
                       std::optional<std::string_view> companion, const std::string& context) {
    SCOPED_TRACE(context);
    ASSERT_NE(r.Status, Version6Status::CannotOpen);
    if (r.Stop) {
        EXPECT_EQ(r.Stop->File, Version6File::Input);
        EXPECT_GE(r.Stop->Line, 1);
        EXPECT_LE(r.Stop->Line, LinesOf(input));
    }
    if (r.Status == Version6Status::NotAnInputFile) {
        EXPECT_TRUE(r.Stop) << "a file that is not imported names the line";
        return;
    }
    EXPECT_EQ(r.Status == Version6Status::ImportedPartly, r.Stop.has_value() || r.CompanionStop.has_value());
    EXPECT_EQ(r.CompanionRead, companion.has_value());
    if (r.CompanionStop) {
        EXPECT_EQ(r.CompanionStop->File, Version6File::Companion);
        EXPECT_GE(r.CompanionStop->Line, 1);
        EXPECT_LE(r.CompanionStop->Line, LinesOf(*companion));
    }
    const int modelType = r.Model.GeneralData.ModelType;
    EXPECT_TRUE(companion ? modelType == 3 || modelType == 4 : modelType == 0) << modelType;
    ExpectListsAgreeWithCounts(r.Model, context);
}

// Texts that hit the reader's edges: counts out of range, numbers beyond their types, answers, flags,
// section headers and lines longer than any buffer.
const std::array<std::string, 22> kTokens = {
    "-1",
    "0",
    "1000",
    "2147483647",
    "2147483648",
    "-2147483648",
    "1e400",
    "1e-400",
    "nan",
    "inf",
    "+",
    "-.",
    "Y",
    "N",
    "#VAR #SINK #VDECAY #DIFF",
    "#FREU #MONTE #PHASE #INFLO",
    "XLAM : Radioactive Decay",
    "{LAYER DATA}",
    "{MONTE CARLO DATA}",
    "QUELLIX VERSION 6.3",
    std::string(200, '7'),
    std::string(150, ' '),
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Mutate(std::string text, std::mt19937& rng) {
    const auto below = [&rng](std::size_t n) {
        return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    const int edits = 1 + static_cast<int>(below(3));
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = below(text.size() + 1);
        switch (below(7)) {
            case 0:  // a random byte in place of one
                if (!text.empty()) text[below(text.size())] = static_cast<char>(below(256));
                break;
            case 1:  // a byte removed
                if (!text.empty()) text.erase(below(text.size()), 1);
                break;
            case 2:  // a whole word (a value, a unit, an answer) replaced by an edge token
            {
                std::vector<std::size_t> words;
                for (std::size_t i = 0; i < text.size(); ++i)
                    if (!IsBlank(text[i]) && (i == 0 || IsBlank(text[i - 1]))) words.push_back(i);
                if (words.empty()) break;
                const std::size_t start = words[below(words.size())];
                std::size_t end = start;
                while (end < text.size() && !IsBlank(text[end])) ++end;
                text.replace(start, end - start, kTokens[below(kTokens.size())]);
                break;
            }
            case 3:  // a line end inserted or removed
                if (at < text.size() && text[at] == '\n')
                    text.erase(at, 1);
                else
                    text.insert(at, below(2) == 0 ? "\n" : "\r\n");
                break;
            case 4:  // a line repeated
            {
                const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
                const std::size_t from = start == std::string::npos ? 0 : start + 1;
                const std::size_t end = text.find('\n', from);
                const std::string line =
                    text.substr(from, end == std::string::npos ? std::string::npos : end - from + 1);
                text.insert(from, line);
                break;
            }
            case 5:  // a digit changed
            {
                const std::size_t digit = text.find_first_of("0123456789", at);
                if (digit != std::string::npos) text[digit] = static_cast<char>('0' + below(10));
                break;
            }
            default:  // cut off
                text.resize(at);
                break;
        }
    }
    return text;
}

TEST(Version6Mutation, EveryTruncationOfEveryFixture) {
    const SPref prefs;
    for (const Fixture& f : kFixtures) {
        const std::string input = FixtureBytes(f.input);
        ASSERT_FALSE(input.empty()) << f.input;
        const std::optional<std::string> companion =
            f.companion ? std::optional<std::string>(FixtureBytes(f.companion)) : std::nullopt;
        // Every value up to the last line is needed, so a cut before that line is a stop.
        const std::size_t lastLine = input.rfind('\n', input.size() - 2) + 1;
        for (std::size_t length = 0; length <= input.size(); ++length) {
            const std::string_view cut = std::string_view(input).substr(0, length);
            const Version6Result r = ImportVersion6Contents(cut, companion, prefs, 1);
            ExpectSoundResult(r, cut, companion, std::string(f.input) + " cut to " + std::to_string(length));
            if (length == input.size()) {
                EXPECT_EQ(r.Status, Version6Status::Imported) << f.input;
            } else if (length < lastLine) {
                EXPECT_NE(r.Status, Version6Status::Imported) << f.input << " cut to " << length;
            }
            if (HasFailure()) return;
        }
        if (companion) {
            for (std::size_t length = 0; length <= companion->size(); ++length) {
                const std::string_view cut = std::string_view(*companion).substr(0, length);
                const Version6Result r = ImportVersion6Contents(input, cut, prefs, 1);
                ExpectSoundResult(r, input, cut,
                                  std::string(f.companion) + " cut to " + std::to_string(length));
                if (HasFailure()) return;
            }
        }
    }
}

TEST(Version6Mutation, RandomMutationsOfEveryFixture) {
    constexpr int kRounds = 3000;
    SPref prefs;
    prefs.DefaultDepth = "ft";  // units that differ from the files', so conversions are exercised
    for (const Fixture& f : kFixtures) {
        const std::string input = FixtureBytes(f.input);
        ASSERT_FALSE(input.empty()) << f.input;
        const std::string companion = f.companion ? FixtureBytes(f.companion) : std::string();
        const std::uint32_t seed = 20240601u + static_cast<std::uint32_t>(input.size());
        std::mt19937 rng(seed);
        for (int round = 0; round < kRounds; ++round) {
            const std::string mutated = Mutate(input, rng);
            std::optional<std::string> fil;
            if (f.companion) fil = round % 2 == 0 ? Mutate(companion, rng) : companion;
            const Version6Result r = ImportVersion6Contents(mutated, fil, prefs, 1);
            ExpectSoundResult(
                r, mutated, fil,
                std::string(f.input) + " seed " + std::to_string(seed) + " round " + std::to_string(round));
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace quellix
