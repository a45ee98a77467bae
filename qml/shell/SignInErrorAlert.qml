import QtQuick
import Velmora

// Tells why signing in failed; closing it dismisses the error.
AlertDialog {
    id: alert
    required property AuthStore authStore
    required property SignInModel signIn

    objectName: "signInErrorAlert"
    title: "Sign-In Error"
    message: alert.authStore.signInError !== "" ? alert.authStore.signInError : "Unknown error"
    acceptText: "OK"
    visible: true
    onClosed: alert.signIn.dismissSignInError()
}
