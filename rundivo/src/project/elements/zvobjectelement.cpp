/*
 * Copying or assigning the base transfers nothing; a copy starts as a parentless QObject.
 */
#include "project/elements/zvobjectelement.h"

ZvObjectElement::ZvObjectElement(const ZvObjectElement &)
    : QObject(nullptr)
{
}

ZvObjectElement::~ZvObjectElement() = default;

int ZvObjectElement::type() const { return 0; }

ZvObjectElement &ZvObjectElement::operator=(const ZvObjectElement &) { return *this; }
