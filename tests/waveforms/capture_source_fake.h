#pragma once
// Captures held in memory for the readers: a file's bytes, handed out in
// pieces of a chosen size, and a zip's members by name.

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "console/capture_source.h"

namespace acbus::testing {

inline StreamRead pieces_of(std::string text, std::size_t piece = 7) {
    auto held = std::make_shared<std::string>(std::move(text));
    auto at = std::make_shared<std::size_t>(0);
    return [held, at, piece](char* buffer, std::size_t size) {
        const std::size_t count = std::min({size, piece, held->size() - *at});
        std::memcpy(buffer, held->data() + *at, count);
        *at += count;
        return StreamPiece{count, {}};
    };
}

inline CaptureSource source_of(std::string file, std::map<std::string, std::string> members = {}) {
    CaptureSource source;
    source.opened = true;
    source.read = pieces_of(std::move(file));
    source.open_member = [members](const std::string& name) {
        ZipMember member;
        const auto found = members.find(name);
        if (found == members.end()) {
            member.failure = "no member " + name;
            return member;
        }
        member.found = true;
        member.read = pieces_of(found->second);
        return member;
    };
    return source;
}

}  // namespace acbus::testing
