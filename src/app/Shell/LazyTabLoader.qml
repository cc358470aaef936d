import QtQuick

// A tab's page, built the first time its tab is shown and kept from then on: a page never opened
// costs neither start-up time nor memory (three hidden list and settings pages were a third of
// the signed-in window's memory).
Loader {
    required property int tabIndex
    required property int currentIndex

    function activateIfShown() {
        if (currentIndex === tabIndex)
            active = true;
    }

    active: false
    onCurrentIndexChanged: activateIfShown()
    Component.onCompleted: activateIfShown()
}
