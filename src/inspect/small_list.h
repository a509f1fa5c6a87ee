// A list that keeps its first few items in place and goes to the heap only
// beyond them: the words of one block are a handful, and a block is read
// a million times in a large program.
#pragma once

#include <cstddef>
#include <vector>

template <typename Item, std::size_t in_place> struct SmallList {
    Item first[in_place];  // the first `count` of them are set
    std::vector<Item> all; // every item, once there are more than in_place
    std::size_t count = 0;

    const Item* begin() const { return all.empty() ? first : all.data(); }
    const Item* end() const { return begin() + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Item& front() const { return *begin(); }
    const Item& operator[](std::size_t k) const { return begin()[k]; }

    void push_back(const Item& item)
    {
        if (all.empty() && count < in_place) {
            first[count++] = item;
            return;
        }
        if (all.empty()) all.assign(first, first + count);
        all.push_back(item);
        ++count;
    }
};
