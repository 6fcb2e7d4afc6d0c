-- Automatic picture optimisation for the movie editor: balance the colours, stretch the tones, then lift dark
-- pictures and calm bright ones, and finally sharpen a little.
profile_example = {
  run = function(img)
    white_balance(img, "grayworld", true)
    linear_contrast_stretch(img, 0.005, 0.005)
    reset_analyzer(img)
    local mean = mean_l(img)
    if mean < 100 then
      gamma(img, 1.25)
    elseif mean > 156 then
      gamma(img, 0.8)
    end
    unsharp_masking(img)
  end
}
