/*
 * Declares the player item variant for Flash, which extends the inherited settings with its own
 * values and two owned child nodes. Code that rebuilds children works through the virtual methods,
 * so it reaches this level through a base pointer too.
 */
#pragma once

#include "project/config/rdvconfigobjectoutputplayer.h"

// Only pointers are declared here. Deleting or using the children requires their full headers,
// which the implementation includes.
class RdvConfigObjectOutputFlashCursor;
class RdvConfigObjectOutputFlashLoading;

// Element "flash": an older output kind, no longer generated; kept as stored.
class RdvConfigObjectOutputFlash : public RdvConfigObjectOutputPlayer
{
    Q_OBJECT
    Q_PROPERTY(int version READ version WRITE setVersion)
    Q_PROPERTY(int framerate READ framerate WRITE setFramerate)
    Q_PROPERTY(QString skinFile READ skinFile WRITE setSkinFile)
    Q_PROPERTY(QString controllerFile READ controllerFile WRITE setControllerFile)
    Q_PROPERTY(int controllerAlpha READ controllerAlpha WRITE setControllerAlpha)
    Q_PROPERTY(int controllerAnchor READ controllerAnchor WRITE setControllerAnchor)
    Q_PROPERTY(int scaling READ scaling WRITE setScaling)
    Q_PROPERTY(bool networkAccess READ networkAccess WRITE setNetworkAccess)
    Q_PROPERTY(bool bitmapSmoothing READ bitmapSmoothing WRITE setBitmapSmoothing)
public:
    explicit RdvConfigObjectOutputFlash(QDomNode node);
    ~RdvConfigObjectOutputFlash() override;

    // After this call loading and cursor are nullptr until createCfgChilds runs, and pointers to
    // the old children held elsewhere are dangling.
    void deleteCfgChilds() override;
    void createCfgChilds() override;

    int version() const;
    void setVersion(int value);
    int framerate() const;
    void setFramerate(int value);
    QString skinFile() const;
    void setSkinFile(const QString &value);
    QString controllerFile() const;
    void setControllerFile(const QString &value);
    int controllerAlpha() const;
    void setControllerAlpha(int value);
    int controllerAnchor() const;
    void setControllerAnchor(int value);
    FlashScalingType scaling() const;
    void setScaling(FlashScalingType value);
    // The property is declared as int, and C++ does not convert int to an enum implicitly, so this
    // overload accepts the property write. The cast selects the enum overload, which avoids
    // recursion; the number is not range-checked.
    void setScaling(int value) { setScaling(FlashScalingType(value)); }
    bool networkAccess() const;
    void setNetworkAccess(bool value);
    bool bitmapSmoothing() const;
    void setBitmapSmoothing(bool value);

    // Owned by this object and replaced on a rebuild, so fetch them anew instead of storing copies
    // of the pointers.
    RdvConfigObjectOutputFlashLoading *loading = nullptr;
    RdvConfigObjectOutputFlashCursor *cursor = nullptr;

private:
    // Non-virtual, so the constructor and destructor can call them without depending on virtual
    // dispatch.
    void createFlashChilds();
    void deleteFlashChilds();
};
