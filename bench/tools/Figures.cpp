// bench/tools/Figures.cpp -- the stopwatch and the statistics of the benchmarks
#include "Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "Text.h"

// Counts from FStart, which the constructor or Restart sets, and reads the frequency on each call
// to scale the tick difference to milliseconds: 30000 ticks at 10,000,000 per second give 3.0 ms.
double TStopwatch::ElapsedMs() const {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - FStart.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Takes the samples by value, so the sort leaves the caller's vector in its order; an empty vector
// throws std::invalid_argument.
double Percentile(std::vector<double> samples, double percent) {
    if (samples.empty()) throw std::invalid_argument("Percentile of no samples");
    std::sort(samples.begin(), samples.end());
    // Nearest rank: the smallest sample with at least percent % of the samples at or below it.
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(samples.size()));
    // A rank of 0, as percent 0 gives, is raised to 1, so Smallest returns the first sorted
    // sample; five samples at 50 give rank ceil(2.5) = 3, index 2, the middle one.
    const size_t index = static_cast<size_t>(std::max(1.0, rank)) - 1;
    // The min keeps a percent above 100 on the last sample.
    return samples[std::min(index, samples.size() - 1)];
}

double Median(const std::vector<double>& samples) { return Percentile(samples, 50); }
double Smallest(const std::vector<double>& samples) { return Percentile(samples, 0); }
double Largest(const std::vector<double>& samples) { return Percentile(samples, 100); }

namespace {

// Writes into a 64-byte buffer; snprintf cuts a longer text short instead of writing past it.
std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string FormatMs(double ms) { return Printed("%.1f ms", ms); }
std::string FormatMb(double mb) { return Printed("%.1f MB", mb); }
std::string FormatRatio(double ratio) { return Printed("%.2fx", ratio); }

// The smallest value is printed without its unit, so the range reads as one span ending in "ms";
// no samples throw, as Percentile does.
std::string DescribeMs(const std::vector<double>& samples) {
    return "median " + FormatMs(Median(samples)) + " (" + std::to_string(samples.size()) + " runs, " +
           Printed("%.1f", Smallest(samples)) + " .. " + FormatMs(Largest(samples)) + ")";
}

void PrintGoal(const std::string& bench, const std::string& goal, bool met, const std::string& figure) {
    PrintLine(bench + ": goal " + goal + ": " + (met ? "met" : "missed") + " (" + figure + ")");
}
