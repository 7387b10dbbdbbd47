// A text label and an image that behave like a web link: a pointing hand over
// them, and a single click opens their address (CLink holds what they do).
#import <AppKit/AppKit.h>

class CLink;

@interface NSLinkText : NSTextField {
    CLink* mLink;
    NSTrackingRectTag mTrackingTag;
}
- (void)setURL:(NSString*)url;
- (void)setShowUnderline:(BOOL)show;
- (void)setTrackingRect;
- (void)clearTrackingRect;
@end

@interface NSLinkImage : NSImageView {
    CLink* mLink;
}
- (void)setURL:(NSString*)url;
@end
