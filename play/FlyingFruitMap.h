// FlyingFruitMap: the fruits in flight, each sprite with a copy of its catalogue
// record. Fruit producers insert; cutting, path ends and special effects erase.
//
// Entries keep the order in which the fruits were thrown. A map ordered by sprite
// address would scan in an order that changes from run to run, and the scan order
// decides which of two overlapping fruits a knife cuts first (and so the order of
// the later GameRand() draws): insertion order keeps recorded sessions replayable.
// Erasing invalidates iteration; the flight check finds its hit first and cuts it
// after the scan, so no loop erases while it iterates.
#pragma once

#include "core/FruitData.h"
#include "engine/node/Sprite.h"

#include <algorithm>
#include <cstddef>
#include <vector>

class FlyingFruitMap {
public:
    struct Entry {
        zen::Sprite* sprite = nullptr;
        FruitData data;
    };
    using const_iterator = std::vector<Entry>::const_iterator;

    void insert(zen::Sprite* sprite, const FruitData& data) { m_Entries.push_back({sprite, data}); }

    // True when the sprite had an entry.
    bool erase(const zen::Node* sprite)
    {
        auto it = findEntry(sprite);
        if (it == m_Entries.end())
            return false;
        m_Entries.erase(it);
        return true;
    }

    const FruitData* find(const zen::Node* sprite) const
    {
        auto it = findEntry(sprite);
        return it == m_Entries.end() ? nullptr : &it->data;
    }
    bool contains(const zen::Node* sprite) const { return find(sprite) != nullptr; }

    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    void clear() { m_Entries.clear(); }

private:
    std::vector<Entry>::const_iterator findEntry(const zen::Node* sprite) const
    {
        return std::find_if(m_Entries.begin(), m_Entries.end(),
                            [sprite](const Entry& e) { return static_cast<const zen::Node*>(e.sprite) == sprite; });
    }

    std::vector<Entry> m_Entries;
};
