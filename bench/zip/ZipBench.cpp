// bench/zip/ZipBench.cpp -- zip_bench LABEL ARCHIVE SCRATCH FLOOR: extraction time of our engine against
// Info-ZIP's unzip -qo and against the floor (zip_floor: inflate, CRC-32 and write, nothing else)
//
// All extract the same archive into fresh folders beside each other, three runs of the three one
// after another. What is printed is the range of the three runs, and the range of each run's own
// ratio (ours against the others of the same run, which met the same state of the machine): no
// best run is picked, and a goal is told as met in so many of the runs.
// The engine is linked without sanitizers (sxzip_bench) so the times compare like with like.
#include "ZipArchiver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

double Seconds(const std::chrono::steady_clock::time_point& since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A fresh, empty folder, with the removal of the last run's tree on the disk before any timing starts.
void FreshFolder(const fs::path& out) {
    fs::remove_all(out);
    fs::create_directories(out);
    sync();
}

double OursOnce(const std::string& archive, const fs::path& out) {
    FreshFolder(out);
    auto start = std::chrono::steady_clock::now();
    TZipArchiver zip;
    zip.FileName = archive;
    zip.BaseDir = out.string();
    zip.Options.FlushBuffers = false;   // unzip does not fsync either
    zip.OpenArchive(fmOpenReadWrite);
    zip.ExtractFiles("*.*", ZpAllAttributes, "");
    zip.CloseArchive();
    double took = Seconds(start);
    // A failed item would end the loop early and make the engine look fast.
    if (zip.FilesProcessed() != zip.FilesTotal() || zip.FilesTotal() == 0) {
        std::fprintf(stderr, "only %d of %d items extracted\n", zip.FilesProcessed(), zip.FilesTotal());
        std::exit(1);
    }
    return took;
}

double ProgramOnce(const std::string& command, const fs::path& out) {
    FreshFolder(out);
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return Seconds(start);
}

struct TRange {
    std::vector<double> Values;
    void Add(double v) { Values.push_back(v); }
    double Least() const { return *std::min_element(Values.begin(), Values.end()); }
    double Most() const { return *std::max_element(Values.begin(), Values.end()); }
};

// "low-high (goal: at most G, met in n of 3 runs)"; goal 0: none.
std::string RatioText(const TRange& r, double goal) {
    char text[160];
    if (goal <= 0) {
        std::snprintf(text, sizeof text, "%.2f-%.2f (no goal)", r.Least(), r.Most());
    } else {
        long met = std::count_if(r.Values.begin(), r.Values.end(), [&](double v) { return v <= goal; });
        std::snprintf(text, sizeof text, "%.2f-%.2f (goal: at most %.2f, met in %ld of %zu runs)", r.Least(), r.Most(),
                      goal, met, r.Values.size());
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: zip_bench LABEL ARCHIVE SCRATCH FLOOR\n");
        return 2;
    }
    std::string label = argv[1];
    std::string archive = fs::absolute(argv[2]).string();
    fs::path scratch = argv[3];
    std::string floorProgram = fs::absolute(argv[4]).string();
    fs::path oursOut = scratch / "ours", unzipOut = scratch / "unzip", floorOut = scratch / "floor";
    std::string unzip = "unzip -qo '" + archive + "' -d '" + unzipOut.string() + "'";
    std::string floor = "'" + floorProgram + "' '" + archive + "' '" + floorOut.string() + "'";
    // The floor's goal holds where the data dominates; with many tiny items the file calls do.
    const double floorGoal = label == "large" ? 1.05 : 0;
    TRange ours, theirs, least, toUnzip, toFloor;
    for (int run = 0; run < 3; ++run) {
        double o = OursOnce(archive, oursOut), u = ProgramOnce(unzip, unzipOut), f = ProgramOnce(floor, floorOut);
        ours.Add(o);
        theirs.Add(u);
        least.Add(f);
        toUnzip.Add(o / u);
        toFloor.Add(o / f);
    }
    fs::remove_all(scratch);
    std::printf("zip %s: extraction, three runs: ours %.3f-%.3f s, unzip -qo %.3f-%.3f s, zlib floor %.3f-%.3f s; "
                "ours/unzip by run %s, ours/floor by run %s\n",
                label.c_str(), ours.Least(), ours.Most(), theirs.Least(), theirs.Most(), least.Least(), least.Most(),
                RatioText(toUnzip, 1.0).c_str(), RatioText(toFloor, floorGoal).c_str());
    return 0;
}
