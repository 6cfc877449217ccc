#pragma once

#include "skin/elements/skinelementresizable.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

class SkinExternalFile;
class SkinLocalFile;

// Script code of the skin author. The code may start with a header comment
// "/*! ... */" holding a <style> block and the "zvproperties" and "zvvariables"
// JSON arrays; what follows the header is the script.
class SkinElementCode : public SkinElementResizable
{
public:
    explicit SkinElementCode(QSharedPointer<Skin> skin);
    // Copies own file entries of their own.
    SkinElementCode(const SkinElementCode &other);
    SkinElementCode &operator=(const SkinElementCode &other);
    ~SkinElementCode() override;

    // Pre-process elements ("_pre_" ids) never go into HTML5 output.
    bool notInHTML5() const override;
    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    bool isPreProccess() const;

    // Splits a code starting with "/*!" into the header (nested comments removed)
    // and the script after it, unchanged. Leaves both untouched when the header is not closed.
    static void getStartCommentAndJsCode(const QString &code, QString &comment, QString &script);
    // The header's first <style> block; empty without header.
    static QString cssStylesText(const QString &code);
    // {"key": [...]} from the header, empty when missing or unbalanced.
    static QString extractJsonText(const QString &code, const QString &key);
    static QString propertiesJsonText(const QString &code);
    static QString variablesJsonText(const QString &code);

    QString code;
    QString codeFile;
    // The editor keeps code equal to the content of codeFile.
    bool codeFromFile = false;
    QVariantMap codeProps;
    QVariantMap codePropsTypes;
    QVariantMap codePropsDefaults;
    QList<QSharedPointer<SkinExternalFile>> externalFiles;
    QList<QSharedPointer<SkinLocalFile>> localFiles;

private:
    void copyFiles(const SkinElementCode &other);
};
