// Fuzz target of the design loader's JSON tree against the general JSON parser: any bytes are
// read both ways. Where the general parser refuses the text, the tree must fail with the general
// parser's own fault text (or refuse its depth first); where it takes it, the tree must hold the
// same kinds, values and member order (repeated keys aside, which the general parser's value keeps
// once), unless the text nests deeper than the loader's bound, which the tree refuses with its own
// text. A difference aborts with its description. Built with VANTE_FUZZ_REPLAY_MAIN, a main runs
// the files and directories named on the command line.
#include "design_loader/json_tree.h"
#include "fuzz_support.h"
#include "tests/support/json_tree_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The loader's bound, and the tree's text when a text passes it.
constexpr size_t l_max_depth = 32;
constexpr const char* l_depth_refusal = "nested deeper than 32 levels";

// How deep the general parser's value nests (a scalar: 0).
size_t l_depth(const json_tree_check::GENERAL& value) {
    size_t deepest = 0;
    if (value.is_structured()) {
        for (const auto& item : value)
            deepest = std::max(deepest, l_depth(item));
        return deepest + 1;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    JSON_TREE_VALUE tree;
    std::string error;
    const bool read = json_tree_parse(text, l_max_depth, &tree, &error);
    json_tree_check::GENERAL general;
    std::string general_fault;
    try {
        general = json_tree_check::GENERAL::parse(text);
    } catch (const nlohmann::json::exception& fault) {
        general_fault = json_tree_escape(fault.what());
    }
    if (!general_fault.empty()) {
        if (read)
            fuzz_fail("the tree takes a text the general parser refuses: " + general_fault);
        // A text that nests too deeply before its fault is refused for its depth first.
        if (error != general_fault && error.find(l_depth_refusal) == std::string::npos)
            fuzz_fail("fault texts differ: " + error + " / " + general_fault);
        return 0;
    }
    if (l_depth(general) > l_max_depth) {
        if (read || error.find(l_depth_refusal) == std::string::npos)
            fuzz_fail("a text nested too deeply: " + error);
        return 0;
    }
    if (!read)
        fuzz_fail("the tree refuses a text the general parser takes: " + error);
    if (!json_tree_check::has_repeated_keys(tree)) {
        const std::string d = json_tree_check::difference(tree, general, "root");
        if (!d.empty())
            fuzz_fail("the trees differ at " + d);
    }
    return 0;
}

#include "fuzz_replay_main.h"
