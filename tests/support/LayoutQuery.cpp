/*
 * Parses a layout dump once and answers lookups by exact path from its "ui" list. At builds on
 * Rect and Rect on Element, so a missing path fails the test in Element and goes on as an empty
 * rectangle.
 */
#include "support/LayoutQuery.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/TestSupport.h"

namespace TestSupport {

LayoutQuery::LayoutQuery(const std::filesystem::path& dump) {
    const std::string text = ReadFile(dump);
    // With exceptions turned off, bad text gives a discarded value, replaced below by an empty
    // object so that later lookups find no "ui".
    json_ = nlohmann::json::parse(text, nullptr, false);
    if (json_.is_discarded()) {
        ADD_FAILURE() << "layout dump " << dump << " is not JSON";
        json_ = nlohmann::json::object();
    }
}

// The pointer refers into json_, so it must not outlive this query.
const nlohmann::json* LayoutQuery::Element(const std::string& path) const {
    if (json_.contains("ui"))
        for (const auto& e : json_.at("ui"))
            if (e.at("path") == path) return &e;
    ADD_FAILURE() << "no element " << path << " in the layout dump";
    return nullptr;
}

bool LayoutQuery::Has(const std::string& path) const {
    if (json_.contains("ui"))
        for (const auto& e : json_.at("ui"))
            if (e.at("path") == path) return true;
    return false;
}

ScreenRect LayoutQuery::Rect(const std::string& path) const {
    const nlohmann::json* e = Element(path);
    if (!e) return {};
    const auto& r = e->at("rect");
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

std::string LayoutQuery::At(const std::string& path) const {
    const ScreenRect r = Rect(path);
    // Rounds to whole pixels: a centre at 270.5 gives 271.
    return std::to_string(std::lround(r.CenterX())) + " " + std::to_string(std::lround(r.CenterY()));
}

}  // namespace TestSupport
