#pragma once
// Where the player was on every frame of one attempt: time since the attempt
// began, position in the level's own coordinates, facing, gravity and a coarse
// pose. A ghost replays it as recorded; nothing is simulated again. A track
// reads and writes a small text form, the form of the shipped winning runs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class GhostPose : uint8_t { Idle, Run, Jump };

struct TrackSample {
    float t = 0;      ///< seconds of game time since the attempt began
    float x = 0, y = 0;  ///< feet, in the level's coordinates
    int8_t facing = 1;   ///< 1 right, -1 left
    int8_t gravity = 1;  ///< 1 normal, -1 upside down
    GhostPose pose = GhostPose::Idle;
};

class AttemptTrack {
public:
    /// About five minutes at 60 frames a second; a longer attempt keeps its first five.
    static constexpr size_t kMaxSamples = 18000;

    void clear() { samples_.clear(); }
    void reserve(size_t n) { samples_.reserve(n); }
    /// Appends a sample; false once the track is full. Times must not go back.
    bool add(const TrackSample& s) {
        if (samples_.size() >= kMaxSamples) return false;
        samples_.push_back(s);
        return true;
    }
    bool empty() const { return samples_.empty(); }
    size_t size() const { return samples_.size(); }
    const TrackSample& operator[](size_t i) const { return samples_[i]; }
    const TrackSample& back() const { return samples_.back(); }

    /// Index of the last sample at or before `t`, searching on from `hint` (a
    /// cursor that only moves forward during playback); 0 before the first.
    size_t indexAt(float t, size_t hint = 0) const;
    /// The recorded place at `t`, between the two samples around it.
    TrackSample at(float t, size_t& cursor) const;

    /// Index of the sample nearest to (x, y) among the first `count`.
    size_t nearest(float x, float y, size_t count) const;

    std::string toText(int level) const;
    /// Reads the text form; on a fault, `error` says which line and why.
    static std::optional<AttemptTrack> fromText(const std::string& text, int& level, std::string& error);

private:
    std::vector<TrackSample> samples_;
};
