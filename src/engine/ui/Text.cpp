/*
 * Strips markup from a label's string: each span from '<' to the next '>' is dropped, while a '<'
 * that is never closed stays as a character.
 */
#include "engine/ui/Text.h"

namespace Engine {

std::string Text::PlainText() const {
    if (!richText) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace Engine
