/*
 * Keeps named pictures in the order they were added; names may repeat. Positions shift down after
 * a Delete, and an index out of range is ignored there.
 */
#pragma once
// An ordered collection of named pictures (the window's picture slots).
#include <QImage>
#include <QString>

#include <vector>

namespace glim {

class TImageCollection {
public:
    struct Item {
        QString Name;
        QImage Image;
    };

    int Count() const { return static_cast<int>(items_.size()); }
    void Add(const QString &name, const QImage &image) { items_.push_back({name, image}); }
    void Delete(int index)
    {
        if (index >= 0 && index < Count())
            items_.erase(items_.begin() + index);
    }
    void Clear() { items_.clear(); }
    // The pointer goes into the vector, so don't keep it across Add, Delete or Clear.
    const Item *At(int index) const { return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr; }
    // Case matters; the first match wins.
    int IndexOf(const QString &name) const
    {
        for (int i = 0; i < Count(); ++i)
            if (items_[static_cast<size_t>(i)].Name == name)
                return i;
        return -1;
    }

private:
    std::vector<Item> items_;
};

} // namespace glim
