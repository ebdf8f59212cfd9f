#pragma once
// One target a loader: it reads a mutant as the game reads that kind of file
// and says whether the loader kept its promise. A loader may accept the data
// or refuse it with its own error naming the file; anything else (another
// exception, a message without the file, a crash, a sanitizer report) is a
// finding.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

struct Outcome {
    bool accepted = false;
    /// Empty when the loader behaved, else what went wrong.
    std::string problem;
};

struct Target {
    std::string name;
    /// Seed files: content/FOLDER/*EXTENSION.
    std::string folder, extension;
    /// Line-based text rather than JSON.
    bool lines = false;
    /// Runs one input.
    std::function<Outcome(const std::string& text)> run;
};

/// Every loader the game reads files with: levels, scenes, templates,
/// skeletons, physics settings, service settings, remote values, input scripts.
const std::vector<Target>& targets();

struct Seeds {
    /// The target's files in the content folder, then the findings kept in
    /// tests/fuzz/corpus/NAME/ (what the shipped files leave out, and inputs
    /// that once broke a loader).
    std::vector<std::string> texts;
    /// How many of them are shipped content, which must load.
    size_t shipped = 0;
};
Seeds seeds(const Target& target);

}  // namespace fuzz
