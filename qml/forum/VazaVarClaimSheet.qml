pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The handle claim the topic list opens for a member without a handle, loaded by address with
// the list's screen: it opens as it is made, and once closed the screen lets it go.
HandleClaimView {
    id: claimSheet
    required property VazaVarViewModel screen
    model: screen.makeHandleClaimModel()
    Component.onCompleted: claimSheet.open()
    onClosed: claimSheet.screen.showHandleClaim = false
    Component.onDestruction: if (claimSheet.model) claimSheet.model.retire()
}
