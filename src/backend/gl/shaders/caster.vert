// Shadow casters, drawn from the sun into the shadow map.
precision highp float;
#include "bend.glsl"
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = uLightViewProj * (uModel * vec4(bent(aPos), 1.0));
}
