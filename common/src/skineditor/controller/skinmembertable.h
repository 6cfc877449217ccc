#pragma once

#include "skineditor/controller/skinundotypes.h"

#include <QVariant>

#include <functional>

class Skin;
class SkinElement;
class SkinModel2;

// The element member (or members travelling together) that one property code names: how it is
// read, written, copied and compared. The modify command copies through it, the properties
// panel shows and sends through it; neither knows the member itself.
struct SkinMemberRow
{
    enum Flag : int {
        // Consecutive edits of the code on the same targets become one undo step.
        Merges = 1,
        // The element warnings are worked out again after an edit.
        Warns = 2
    };

    SkinPropertyCodes::PropertiesElements code{};
    int flags = 0;
    // Whether the element is of the kind that has the member.
    std::function<bool(const SkinElement &)> holds;
    // A new element of that kind for the skin: the carrier of one edited value.
    std::function<SkinElementSPtr(const QSharedPointer<Skin> &)> carrier;
    // The (first) member's value; enumerations as int. Invalid for an element of another kind.
    std::function<QVariant(const SkinElement &)> read;
    std::function<void(SkinElement &, const QVariant &)> write;
    // Copies the member(s) when both elements are of the kind.
    std::function<void(SkinElement &to, const SkinElement &from)> copy;
    // Whether two elements of the kind hold the same value (false when either is of another kind).
    std::function<bool(const SkinElement &, const SkinElement &)> same;
    // What an edit does to a target when it is more than the copy (a unit conversion, values
    // that follow); empty: the copy.
    std::function<void(SkinModel2 &, SkinElement &to, const SkinElement &from)> apply;

    bool merges() const { return flags & Merges; }
    bool warns() const { return flags & Warns; }
    // Applies the edited copy to a target.
    void applyTo(SkinModel2 &document, SkinElement &to, const SkinElement &from) const;
};

// The row of code; null for a code that names no element member (the sound codes included:
// the element command leaves them alone).
const SkinMemberRow *skinMemberRow(int code);
