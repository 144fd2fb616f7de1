#pragma once

// Test support for the level loaders: a temporary data folder and content root, fixture level sheets,
// and a loopback spreadsheet service. Not game code.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/persistent_files.h"
#include "engine/storage/resources.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "shell/levels/level_layout.h"
#include "shell/levels/register_levels_lifetime_types.h"

namespace Tovarin::levels_test {

// The troop type names of the content set.
inline const std::vector<std::string>& TroopTypeNames() {
    static const std::vector<std::string> names = {
        "Swordsman", "Spearman", "Archer", "BombThrower", "Cavalry", "GryphonRider", "Harpy",
        "Assassin",  "Hydra",    "Priest", "Minotaur",    "Paladin", "MoltenGiant",  "Elemental"};
    return names;
}

inline bool IsTroopTypeName(std::string_view name) {
    const auto& names = TroopTypeNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct SheetCell {
    int row;
    int column;
    std::string text;
};

// A level sheet: a header line and a header column, then the 7 by 7 field.
inline std::string LevelSheet(const std::vector<SheetCell>& cells) {
    std::string grid[7][7];
    for (const SheetCell& cell : cells) grid[cell.row][cell.column] = cell.text;
    std::string text = "Level,A,B,C,D,E,F,G\n";
    for (int r = 0; r < 7; ++r) {
        text += std::to_string(r + 1);
        for (int c = 0; c < 7; ++c) text += ",\"" + grid[r][c] + "\"";
        text += "\n";
    }
    return text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    return engine::File::Exists(path.string())
               ? engine::File::ReadAllText(path.string()).value_or("<unreadable>")
               : "<none>";
}

// A fresh data folder and content root for one test, the lifetime registry ready for the level types,
// and the content set's troop types known to the sheet parser.
class LevelsTest : public ::testing::Test {
  public:
    LevelsTest() {
        std::filesystem::create_directories(dataFolder);
        std::filesystem::create_directories(resourcesFolder);
        engine::PersistentData::SetDataPath(dataFolder.string());
        engine::Resources::SetRoot(resourcesFolder.string());
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterLevelsLifetimeTypes();
        LevelLayout::SetKnownSquadTypes(IsTroopTypeName);
    }
    ~LevelsTest() override {
        engine::Resources::SetRoot("");
        engine::PersistentData::SetDataPath("");
    }

    std::filesystem::path CacheFile(const std::string& name) const { return dataFolder / "Levels" / name; }
    void WriteCache(const std::string& name, const std::string& text) const {
        temp.Write("data/Levels/" + name, text);
    }
    void WriteResource(const std::string& relative, const std::string& text) const {
        temp.Write("resources/" + relative, text);
    }
    void WriteMainSave(int currentLevel) const {
        temp.Write("data/main.json", "{\"currentLevel\":" + std::to_string(currentLevel) + "}");
    }

    engine::TempFolder temp{"tovarin-levels"};
    std::filesystem::path dataFolder = temp.path() / "data", resourcesFolder = temp.path() / "resources";
    engine::Player player;
};

// A spreadsheet service on 127.0.0.1 serving the sheets of one workbook as CSV, answering
// GET /spreadsheets/d/<id>/gviz/tq?tqx=out:csv&headers=1&sheet=<name>. A sheet it does not hold answers
// 404; any other request 400. Replies can be scripted per sheet.
class SheetService {
  public:
    static constexpr const char* kWorkbook = "1aB-cD_eF";

    struct Reply {
        int status = 200;
        std::string body;
        bool hang = false;  // never answers until the service stops
    };

    SheetService() {
        http_.set_keep_alive_max_count(1);
        http_.set_read_timeout(2);
        http_.set_write_timeout(2);
        http_.Get(R"(/spreadsheets/d/([^/]+)/gviz/tq)", [this](const httplib::Request& req,
                                                               httplib::Response& res) {
            const bool wellFormed = req.matches[1] == kWorkbook && req.get_param_value("tqx") == "out:csv" &&
                                    req.get_param_value("headers") == "1" && req.has_param("sheet");
            if (!wellFormed) {
                res.status = 400;
                return;
            }
            const std::string sheet = req.get_param_value("sheet");
            Reply reply;
            {
                std::unique_lock lock(mutex_);
                requested_.push_back(sheet);
                auto found = sheets_.find(sheet);
                if (found == sheets_.end()) {
                    res.status = 404;
                    return;
                }
                reply = found->second;
                if (reply.hang) {
                    wake_.wait(lock, [this] { return stopping_; });
                    res.status = 503;
                    return;
                }
            }
            res.status = reply.status;
            res.set_content(reply.body, "text/csv");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no loopback port");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!http_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SheetService() { Stop(); }

    void Set(const std::string& sheet, std::string body) { Set(sheet, Reply{200, std::move(body), false}); }
    void Set(const std::string& sheet, Reply reply) {
        std::lock_guard lock(mutex_);
        sheets_[sheet] = std::move(reply);
    }
    std::vector<std::string> requested() const {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string settingsJson() const {
        return "{\"serviceAddress\": \"" + address() + "/\", \"sheetID\": \"" + kWorkbook + "\"}";
    }

    // Later requests find no service.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        wake_.notify_all();
        http_.stop();
        if (thread_.joinable()) thread_.join();
    }

  private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, Reply> sheets_;
    std::vector<std::string> requested_;
};

// Steps frames (real time passes for the loopback replies) until `done` or a few seconds went by.
inline bool StepUntil(engine::Player& player, const std::function<bool()>& done, int extraFrames = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        player.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!done()) return false;
    // Time for anything that should not happen to show up.
    for (int i = 0; i < extraFrames; ++i) {
        player.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace Tovarin::levels_test
