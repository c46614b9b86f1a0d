/*
 * Turns a list of row states into pixel bands and maps between band offsets and rows in both
 * directions, so what the bar paints, what a click hits and where the marker sits all come from
 * one band list.
 */
#include "views/recon/OverviewBands.h"

#include <algorithm>

std::vector<SOverviewBand> ComputeOverviewBands(const std::vector<int>& states, int areaHeight)
{
    std::vector<SOverviewBand> bands;
    const int count = int(states.size());
    int used = 0;
    for (int first = 0; first < count && used < areaHeight;) {
        int last = first + 1;
        while (last < count && states[size_t(last)] == states[size_t(first)])
            ++last;
        const int run = last - first;
        const int left = count - first;
        const int state = states[size_t(first)];
        // The free height is shared over the rows still unplaced, so rounding errors do not pile
        // up at the end: with 10 rows in 7 pixels, a first run of 3 takes 2.1 pixels, rounded to
        // 2.
        int height = int(double(areaHeight - used) * run / left + 0.5);
        // The forced pixel never overruns the area, because the loop only runs while at least one
        // pixel is free; rows still unplaced once the area is full get no band.
        if ((state == 1 || state == 2) && height < 1)
            height = 1;
        bands.push_back({first, run, state, used, height});
        used += height;
        first = last;
    }
    return bands;
}

int OverviewRowAt(const std::vector<SOverviewBand>& bands, int offset)
{
    // The bands are in ascending order of their tops.
    const auto after =
        std::upper_bound(bands.begin(), bands.end(), offset,
                         [](int value, const SOverviewBand& band) { return value < band.Top; });
    if (after == bands.begin())
        return -1;
    const SOverviewBand& band = *(after - 1);
    if (offset >= band.Top + band.Height || band.Height <= 0)
        return -1;
    // For example, a band of rows 10 to 17 with height 4, clicked 3 pixels into it, gives 10 +
    // 3*8/4 = 16.
    return band.FirstRow + (offset - band.Top) * band.RowCount / band.Height;
}

bool OverviewRowSpan(const std::vector<SOverviewBand>& bands, int row, double& top, double& bottom)
{
    const auto after =
        std::upper_bound(bands.begin(), bands.end(), row, [](int value, const SOverviewBand& band) {
            return value < band.FirstRow;
        });
    if (after == bands.begin())
        return false;
    const SOverviewBand& band = *(after - 1);
    if (row >= band.FirstRow + band.RowCount)
        return false;
    // A band with fewer pixels than rows gives each row a fractional span; a zero-height band
    // gives top equal to bottom.
    const double share = double(band.Height) / band.RowCount;
    top = band.Top + (row - band.FirstRow) * share;
    bottom = top + share;
    return true;
}
