#pragma once

#include "vrskinelements/vrskinelement.h"

// A node marker in VR: a group for one node ("{" node "}") or a user tag, holding one instance
// of its normal and one of its active clone template, with the template anchor on the marker.
// The skin's node-change handler switches them; a click opens the node.
class VrSkinElementMarker : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
    ~VrSkinElementMarker() override;

    QStringList getInitCreateCode() override;
    QStringList getLateInitCode() override;
    QStringList getIsActiveCode() override;
    QStringList getNodeIdCode() override;
    void getEvents() override;
    void getActivationEvents() override;

    // Where a template instance sits inside the marker so that its anchor point falls on the
    // marker's origin, in VR units.
    static QPointF templateOffset(const SkinElement &templ);

protected:
    bool createsOwnObject() const override;

private:
    // The instance lines of one template; forwards the template class's events to it.
    QStringList instanceLines(const QSharedPointer<SkinElement> &templ, bool active);
};
