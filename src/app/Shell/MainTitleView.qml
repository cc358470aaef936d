import QtQuick
import Tavuna

// The app bar's title: "tavuna", or the loading text with cycling dots during a full fetch.
StyledText {
    objectName: "mainTitle"
    text: titleModel.text
    textStyle: Theme.text.appBarLarge

    MainTitleModel {
        id: titleModel
    }
}
