// Checks a long run of the main job: `soak_check OUT ERR DATA FIRST LAST`. OUT is what the run printed
// (with --report-memory), ERR its log lines, DATA its data folder. The resident memory after battle LAST
// must be within 10 % of that after battle FIRST, every warning and error line must be one a campaign run
// explains, and every save in DATA must parse. Prints the figures and what is wrong; exits 1 when anything
// is.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// Lines every offline run logs, each with why.
const std::vector<std::string> kExplained = {
    // No display on a CI machine: the game runs headless.
    "[warning] No display found: Tovarin runs headless",
    // The online level sheets are not set up: the built-in levels are played.
    "[warning] Level sheets: no usable service address or workbook id is set",
    "[error] Cant load online configs, use ofline configs",
    "[error] Levels data loading error",
    "[warning] 'Levels' Not Loaded",
};

bool Explained(const std::string& line) {
    for (const std::string& known : kExplained)
        if (line == known) return true;
    // SDL's own complaint about the session's runtime folder, not a line of the game's log.
    return line.starts_with("error: XDG_RUNTIME_DIR");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: soak_check OUT ERR DATA FIRST LAST\n";
        return 2;
    }
    const int first = std::atoi(argv[4]);
    const int last = std::atoi(argv[5]);
    bool ok = true;

    std::map<int, long long> resident;
    std::ifstream out(argv[1]);
    std::string line;
    bool summary = false;
    while (std::getline(out, line)) {
        int battle = 0;
        long long kib = 0;
        if (std::sscanf(line.c_str(), "Resident memory after battle %d: %lld KiB", &battle, &kib) == 2)
            resident[battle] = kib;
        summary |= line.starts_with("Played " + std::to_string(last) + " battles: ");
        if (line.starts_with("Stalled: ")) {
            std::cout << line << "\n";
            ok = false;
        }
    }
    if (!summary) {
        std::cout << "the run did not finish its " << last << " battles\n";
        ok = false;
    }
    if (!resident.contains(first) || !resident.contains(last)) {
        std::cout << "no resident memory figure after battle " << first << " or " << last << "\n";
        ok = false;
    } else {
        const double growth = double(resident[last]) / double(resident[first]) - 1;
        std::printf("resident memory: %lld KiB after battle %d, %lld KiB after battle %d (%+.1f %%)\n",
                    resident[first], first, resident[last], last, growth * 100);
        if (growth > 0.10) {
            std::cout << "the resident memory grew by more than 10 %\n";
            ok = false;
        }
    }

    std::ifstream err(argv[2]);
    int unexplained = 0;
    while (std::getline(err, line))
        if ((line.starts_with("[warning]") || line.starts_with("[error]") || line.starts_with("error:")) &&
            !Explained(line)) {
            if (++unexplained <= 20) std::cout << "unexplained: " << line << "\n";
            ok = false;
        }
    if (unexplained > 20) std::cout << "... " << unexplained << " unexplained lines in all\n";

    int saves = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[3], error)) {
        if (entry.path().extension() != ".json") continue;
        ++saves;
        std::ifstream file(entry.path());
        if (!nlohmann::json::accept(file)) {
            std::cout << "the save " << entry.path() << " does not parse\n";
            ok = false;
        }
    }
    if (error || saves == 0) {
        std::cout << "no saves in " << argv[3] << "\n";
        ok = false;
    }
    std::cout << saves << " saves parse\n";
    return ok ? 0 : 1;
}
