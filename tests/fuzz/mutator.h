#pragma once
// Deterministic mutations of loader input. Byte edits reach the parsers; edits
// of the parsed tree (a value swapped for one at an edge: huge, negative, the
// wrong type, nested deep, a list grown long) reach the loaders' own checks,
// which byte edits rarely get past the parser to. The same seed number gives
// the same mutant, so a finding is replayed from its case number alone.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}
    /// A JSON mutant of `seed`; `others` lend pieces to splice in.
    std::string mutateJson(const std::string& seed, const std::vector<std::string>& others);
    /// A mutant of a line-based text (input scripts): words and lines swapped, dropped or bent.
    std::string mutateLines(const std::string& seed, const std::vector<std::string>& others);
    /// Byte edits: bits flipped, tokens inserted, ranges cut, repeated or spliced.
    std::string mutateBytes(std::string text, const std::vector<std::string>& others);

private:
    size_t below(size_t n) { return n ? static_cast<size_t>(rng_() % n) : 0; }
    bool chance(int percent) { return below(100) < static_cast<size_t>(percent); }
    const std::string& pick(const std::vector<std::string>& from) { return from[below(from.size())]; }
    std::mt19937_64 rng_;
};

/// The case's own generator seed, from the run's seed, the target and the case number.
uint64_t caseSeed(uint64_t runSeed, const std::string& target, uint64_t caseNumber);

}  // namespace fuzz
