/*
 * Builds a hit for either a skin element or a variable; the one not passed stays null, as declared
 * in the class.
 */
#include "skineditor/search/searchresult.h"

#include "skin/skinelement.h"

#include <utility>

SearchResult::SearchResult(QSharedPointer<SkinElement> element, QString text, ReplaceTarget target)
    : text(std::move(text))
    , element(std::move(element))
    , target(target)
{
}

SearchResult::SearchResult(SkinVariable *variable, QString text, ReplaceTarget target)
    : text(std::move(text))
    , variable(variable)
    , target(target)
{
}
