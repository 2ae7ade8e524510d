#pragma once

#include <deque>
#include <optional>
#include <vector>

// A mark or a space as read, how many frames it lasted and, for a mark, its evidence.
struct TimedRun {
    bool mark;
    double frames;
    double evidence;
};

// The unit that best explains the runs read lately, whatever they were read as: each mark taken
// as 1 or 3 units and each space as 1, 3 or 7, whichever is nearest, the newest weighing most,
// runs far from any one (a pause, a crash) counting only so much. Only the marks clearly heard
// count, and the spaces between two of them: in a weak signal, marks read in the noise would
// otherwise teach a unit as short as the noise's flicker, which would then read more of them.
// Reading nothing into the old unit, it finds a new speed of any size within a few characters.
class UnitFit {
public:
    UnitFit(double shortestUnit, double longestUnit);

    // The runs oldest first; none when too few are clear to tell.
    std::optional<double> unit(const std::deque<TimedRun>& heard) const;

private:
    double misfit(const std::vector<TimedRun>& runs, double logUnit) const;
    double refined(const std::vector<TimedRun>& runs, double logUnit) const;

    double lowestLog_;
    double highestLog_;
};
