precision highp float;
#include "shadow_lookup.glsl"
in vec2 vUv;
in vec3 vLight;
in float vFog;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform float uAlphaCut;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex, vUv) * uColor;
  if (c.a < uAlphaCut) discard;
  float sh = sunlitAt(vLight);
  fragColor = vec4(mix(c.rgb * mix(0.8, 1.0, sh), uFogColor, vFog), c.a);
}
