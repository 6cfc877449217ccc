/*
 * Declares the parent node of the loading display's parts. Text, bar and image hold their own
 * settings, while this class keeps those that concern the display as a whole.
 */
#pragma once

#include "config/zvconfignode.h"

// Forward declarations keep the part headers out of this one; users of the parts include them
// directly.
class RdvConfigObjectOutputFlashLoadBar;
class RdvConfigObjectOutputFlashLoadImage;
class RdvConfigObjectOutputFlashLoadText;

// Element "loading" of a Flash item: the display shown while the movie loads.
class RdvConfigObjectOutputFlashLoading : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(int anchor READ anchor WRITE setAnchor)
    Q_PROPERTY(bool hideAboutBox READ hideAboutBox WRITE setHideAboutBox)
public:
    explicit RdvConfigObjectOutputFlashLoading(QDomNode node);
    ~RdvConfigObjectOutputFlashLoading() override;

    // Leaves the three part pointers at nullptr until createCfgChilds is called.
    void deleteCfgChilds() override;
    void createCfgChilds() override;

    bool enabled() const;
    void setEnabled(bool value);
    int anchor() const;
    void setAnchor(int value);
    bool hideAboutBox() const;
    void setHideAboutBox(bool value);

    RdvConfigObjectOutputFlashLoadText *text = nullptr;
    RdvConfigObjectOutputFlashLoadBar *bar = nullptr;
    RdvConfigObjectOutputFlashLoadImage *image = nullptr;
};
