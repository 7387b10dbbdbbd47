/*
 * Maps each skin index to a bitmap resource of the executable and hands out shared images from one
 * process-wide table. GetSkinImage fills the table through LoadSkinImages on its first call, so
 * every later call from any view returns the same image objects. The link from index to resource
 * id lives only in SkinImageIds, whose order differs from the order of the ids.
 */
#include "SkinImages.h"

namespace {

// A function-local static, so the table is built on first use and not during static
// initialisation. It starts empty and GetSkinImage fills it.
std::vector<SkinImagePtr>& Table()
{
    // Destroyed at process exit, which deletes every image's bitmap.
    static std::vector<SkinImagePtr> table;
    return table;
}

} // namespace

// Must hold exactly SKIN_IMAGE_COUNT entries. The row comments give the skin indexes each row
// covers.
const unsigned short SkinImageIds[SKIN_IMAGE_COUNT] = {
    3034, 3036, 3035, 3037, 3023, 3025, 3024, 3026, 3161, 3162, 3159, 3160,          // 0-11
    3041, 3038, 3042, 3039, 3043, 3040,                                              // 12-17
    3157, 3158, 3005, 3006, 3007, 127, 128, 126, 3009, 3008,                        // 18-27
    139, 140, 141, 136, 137, 138,                                                    // 28-33
    3014, 3021, 3022, 3017, 3018,                                                    // 34-38
    3010, 3012, 3011, 3013, 3030, 3032, 3031, 3033,                                  // 39-46
    3015, 3016, 3019, 3020,                                                          // 47-50
    134, 135, 133, 130, 132, 131,                                                    // 51-56
    3115, 3116, 3117, 3118,                                                          // 57-60
    3109, 3110, 3111, 3129, 3130, 3131, 3112, 3113, 3114, 3092, 3093, 3094,          // 61-72
    3106, 3107, 3108, 3001, 3002, 3003, 3047, 3048, 3049, 3044, 3045, 3046,          // 73-84
    3028, 3027, 3029, 3119, 3120, 3121, 3122, 3123,                                  // 85-92
    3124, 3127, 3128, 3125, 3126, 3167, 3166, 3163, 3164, 3165,                      // 93-102
    3138, 3140, 3139, 3141, 3135, 3136, 3137, 3132, 3133, 3134, 3154, 3156, 3155,    // 103-115
    3142, 3153, 3146, 3143, 3145, 3144,                                              // 116-121
    3147, 3152, 3151, 3148, 3150, 3149, 3004,                                        // 122-128
    3053, 3054, 3055, 3050, 3051, 3052, 3059, 3060, 3061, 3056, 3057, 3058,          // 129-140
    3074, 3075, 3076, 3089, 3090, 3091, 3062, 3063, 3064, 3077, 3078, 3079,          // 141-152
    3080, 3081, 3082, 3065, 3066, 3067, 3083, 3084, 3085, 3068, 3069, 3070,          // 153-164
    3086, 3087, 3088, 3071, 3072, 3073,                                              // 165-170
    3095, 3096, 3097, 3098, 3099, 3100, 3101, 3102, 3103, 3104, 3105,                // 171-181
};

std::vector<SkinImagePtr> LoadSkinImages()
{
    std::vector<SkinImagePtr> images;
    images.reserve(SKIN_IMAGE_COUNT);
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    // Each id yields one entry whether or not it loads, so entry i of the result always belongs to
    // skin index i.
    for (unsigned short id : SkinImageIds) {
        auto image = std::make_shared<zel::CImage>();
        // A null module handle names the executable itself. LR_CREATEDIBSECTION loads the bitmap
        // as a DIB section.
        HANDLE bitmap = ::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        // Attaching reads the geometry; a failed load leaves an image of size 0.
        if (bitmap) image->Attach(static_cast<HBITMAP>(bitmap));
        images.push_back(std::move(image));
    }
    return images;
}

SkinImagePtr GetSkinImage(unsigned int index)
{
    std::vector<SkinImagePtr>& table = Table();
    // LoadSkinImages always returns 182 entries, so the table is filled once and never reloaded.
    if (table.empty()) table = LoadSkinImages();
    // An index passed as -1 arrives as 4294967295, which is above the size, and gives an empty
    // pointer instead of reading past the table.
    return index < table.size() ? table[index] : SkinImagePtr();
}
