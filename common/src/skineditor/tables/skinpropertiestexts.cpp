/*
 * Maps the numbers of action types and modifier values to what the tables need: whether an action
 * aims at an element or a sound, and the translated names of modifier types and sources. The
 * functions keep no state, and an unknown number gives false or an empty string.
 */
#include "skineditor/tables/skinpropertiestexts.h"

#include <QCoreApplication>

namespace SkinPropertyTexts {

bool hasActionElementTarget(int type)
{
    // The gaps between the ranges count: 24 and 28 have an element target, 25 to 27 have none. No
    // number passes both this test and the sound test below.
    return (type >= 16 && type <= 24) || (type >= 28 && type <= 35) || (type >= 43 && type <= 45) || type == 77 ||
           (type >= 81 && type <= 84) || type == 87;
}

bool hasActionSoundTarget(int type) { return (type >= 46 && type <= 51) || (type >= 54 && type <= 58) || type == 63; }

QString getModifierTypeString(int type)
{
    // The numbers are those the modifier dialog stores as item data, so a new type needs a case
    // here and an entry there. The third argument tells translators the context and is part of the
    // lookup; "None" goes without it, here and among the sources.
    switch (type) {
    case 0: return QCoreApplication::translate("SkinProperties", "None");
    case 1: return QCoreApplication::translate("SkinProperties", "Rotate", "modifier");
    case 2: return QCoreApplication::translate("SkinProperties", "Scale", "modifier");
    case 3: return QCoreApplication::translate("SkinProperties", "Scale X", "modifier");
    case 4: return QCoreApplication::translate("SkinProperties", "Scale Y", "modifier");
    case 5: return QCoreApplication::translate("SkinProperties", "Move X", "modifier");
    case 6: return QCoreApplication::translate("SkinProperties", "Move Y", "modifier");
    default: return QString();
    }
}

QString getModifierSourceString(int source)
{
    switch (source) {
    case 0: return QCoreApplication::translate("SkinProperties", "None");
    case 1: return QCoreApplication::translate("SkinProperties", "Pan", "modifier");
    case 2: return QCoreApplication::translate("SkinProperties", "Pan North", "modifier");
    case 3: return QCoreApplication::translate("SkinProperties", "cos(Pan)", "modifier");
    case 4: return QCoreApplication::translate("SkinProperties", "Tilt", "modifier");
    case 5: return QCoreApplication::translate("SkinProperties", "cos(Tilt)", "modifier");
    case 6: return QCoreApplication::translate("SkinProperties", "FoV", "modifier");
    case 7: return QCoreApplication::translate("SkinProperties", "tan(FoV)", "modifier");
    case 8: return QCoreApplication::translate("SkinProperties", "Zoom", "modifier");
    case 9: return QCoreApplication::translate("SkinProperties", "Mouse X", "modifier");
    case 10: return QCoreApplication::translate("SkinProperties", "Mouse Y", "modifier");
    case 11: return QCoreApplication::translate("SkinProperties", "Loading", "modifier");
    case 12: return QCoreApplication::translate("SkinProperties", "Roll", "modifier");
    default: return QString();
    }
}

} // namespace SkinPropertyTexts
