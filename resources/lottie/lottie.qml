import QtQuick 2.0
import Qt.labs.lottieqt 1.0

// The properties panel's Lottie thumbnail. The animation's address is given to the page as
// data (animationSource), never written into this text.
Item {
    id: page
    property url animationSource
    signal animationReady()

    LottieAnimation {
        id: animation
        anchors.fill: parent
        source: page.animationSource
        quality: LottieAnimation.MediumQuality
        autoPlay: true
        loops: LottieAnimation.Infinite
        onStatusChanged: {
            console.log("Lottie Status changed");
            if (status === LottieAnimation.Ready) {
                animation.gotoAndPlay(0);
                console.log("Lottie Status Ready");
                page.animationReady();
            } else if (status === LottieAnimation.Error) {
                console.log("Lottie Status Error");
            } else if (status === LottieAnimation.Loading) {
                console.log("Lottie Status Loading");
            }
        }
        onFinished: console.log("Lottie Finished Playing")
    }
}
