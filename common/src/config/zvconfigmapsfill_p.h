#pragma once

#include <QCoreApplication>
#include <QString>

// Internal to initConfigMaps(): each vocabulary family fills its own maps.
void zvFillVariableVocabulary();
void zvFillActionVocabulary();
void zvFillLogicVocabulary();
void zvFillElementVocabulary();

// Display names are translated once, when the maps are filled.
inline QString zvTranslateName(const char *context, const char *sourceText)
{
    return QCoreApplication::translate(context, sourceText);
}
