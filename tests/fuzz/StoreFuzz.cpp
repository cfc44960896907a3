// The store reads whatever file it is given, keeps what is readable, and a write afterwards
// always reads back cleanly with the same values.
#include <cstdlib>
#include <map>

#include "FuzzSupport.h"
#include "store/SettingsStore.h"

using namespace draug;

namespace {
std::map<std::string, int32_t> ValuesOf(const SettingsStore& s) {
    std::map<std::string, int32_t> v;
    for (const auto& k : s.Keys()) v[k] = s.Get(k);
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::fs::path dir = fuzz::ScratchDir("store");
    fuzz::SilenceLog();
    std::error_code ec;
    for (const auto& f : fuzz::fs::directory_iterator(dir, ec)) fuzz::fs::remove_all(f.path(), ec);
    const fuzz::fs::path file = dir / "profile.store";
    fuzz::WriteFile(file, data, size);

    SettingsStore store(file);
    auto values = ValuesOf(store);
    // A purchase-like write of three keys, one of them new, one perhaps already there.
    const int32_t v = static_cast<int32_t>(size);
    if (!store.SetMany({{"MoneyAmount", v}, {"MaxHealth", -v}, {"fuzz.new", 1}})) std::abort();
    values["MoneyAmount"] = v;
    values["MaxHealth"] = -v;
    values["fuzz.new"] = 1;

    LogCapture log;
    SettingsStore again(file);
    if (!log.Lines().empty()) std::abort();  // what the store writes reads without a word
    if (ValuesOf(again) != values) std::abort();
    return 0;
}
