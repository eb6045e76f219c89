#pragma once

#include <optional>
#include <utility>

namespace velmo::context {

// Releases what `member` owns now, leaving it empty.
template <class T>
void release_now(T& member) {
    [[maybe_unused]] T released(std::move(member));
}

template <class T>
void release_now(std::optional<T>& member) {
    member.reset();
}

// Releases each member's contents, left to right. C++ destroys members in
// reverse order of declaration; a record whose release order is its
// declaration order calls this from its destructor.
template <class... Members>
void release_in_order(Members&... members) {
    (release_now(members), ...);
}

}  // namespace velmo::context
