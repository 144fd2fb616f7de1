// The settings store's file: opened whatever it holds, then read, changed and written back.
#include "engine/storage/settings_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    std::filesystem::path file = Tovarin::Fuzz::WriteScratch("prefs.json", Tovarin::Fuzz::Text(data, size));
    std::filesystem::remove(file.string() + ".bad");
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::OpenFile(file.string());
    store->GetInt("key");
    store->GetFloat("volume");
    store->GetString("name");
    store->SetInt("key", 3);
    store->Save();
    return 0;
}
