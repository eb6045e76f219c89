/*
 * Presents two spans of content hashes, global first and then the page's, as one forward-iterable
 * sequence without copying either span. An iterator holds a pointer to the sequence and a flat
 * position, and dereferencing calls at(), which picks the span by comparing the position with the
 * global count. Because iterators keep the sequence's address, that sequence object must outlive
 * them.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <span>

#include "context/assets/content_hash.h"

namespace velmo::context {

// The hashes of one page's content policy: the global hashes, then the
// page's own, each in stored order, yielded by value. Borrows from the table.
class ContentHashSequence {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ContentHash;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const ContentHashSequence* sequence, std::size_t position)
            : sequence_(sequence), position_(position) {}

        ContentHash operator*() const { return sequence_->at(position_); }
        Iterator& operator++() {
            ++position_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++position_;
            return before;
        }
        // Defaulted equality compares the sequence pointer as well as the position, so iterators
        // from two different sequence objects never compare equal, even over the same spans.
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        const ContentHashSequence* sequence_ = nullptr;
        std::size_t position_ = 0;
    };

    ContentHashSequence() = default;
    ContentHashSequence(std::span<const ContentHash> global, std::span<const ContentHash> page)
        : global_(global), page_(page) {}

    std::size_t size() const { return global_.size() + page_.size(); }
    bool empty() const { return size() == 0; }
    // With 2 global and 3 page hashes, position 3 yields page_[1]; position must be below size().
    ContentHash at(std::size_t position) const {
        return position < global_.size() ? global_[position] : page_[position - global_.size()];
    }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

private:
    std::span<const ContentHash> global_;
    std::span<const ContentHash> page_;
};

static_assert(std::forward_iterator<ContentHashSequence::Iterator>);

}  // namespace velmo::context
