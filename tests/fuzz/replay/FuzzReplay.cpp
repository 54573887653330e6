// Runs the seeds of a fuzz target without libFuzzer, so the normal gcc build (and its sanitizer
// build) feeds every known input through each target: a parser change that traps or crashes on a
// seed fails the suite, not just the next fuzzing session.
//   fuzz_replay_<target> PATH...   (a folder stands for each regular file in it, in name order)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a target: libFuzzer calls it once before the first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// Seeds are small documents; anything bigger is a mistake in the corpus, not an input to read.
constexpr std::uintmax_t kMaxSeedBytes = 16u << 20;

bool addSeed(const fs::path& path, std::vector<fs::path>& seeds) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    if (fs::file_size(path, error) > kMaxSeedBytes || error) return false;
    seeds.push_back(path);
    return true;
}

/// The seeds a command-line path names; false when it names nothing usable.
bool collectSeeds(const fs::path& path, std::vector<fs::path>& seeds) {
    std::error_code error;
    if (!fs::is_directory(path, error)) return addSeed(path, seeds);
    std::vector<fs::path> found;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        addSeed(it->path(), found);
    if (error) return false;
    std::sort(found.begin(), found.end());
    seeds.insert(seeds.end(), found.begin(), found.end());
    return true;
}

bool replay(const fs::path& seed) {
    std::ifstream in(seed, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return false;
    // Printed first, so a seed that crashes the target is the last line of the output.
    std::printf("replay: %s (%zu bytes)\n", seed.c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> seeds;
    for (int i = 1; i < argc; ++i) {
        if (collectSeeds(argv[i], seeds)) continue;
        std::fprintf(stderr, "fuzz-replay: cannot read %s\n", argv[i]);
        return 1;
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "fuzz-replay: no seeds\n");
        return 1;
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path& seed : seeds) {
        if (replay(seed)) continue;
        std::fprintf(stderr, "fuzz-replay: cannot read %s\n", seed.c_str());
        return 1;
    }
    std::printf("fuzz-replay: %zu seeds replayed\n", seeds.size());
    return 0;
}
