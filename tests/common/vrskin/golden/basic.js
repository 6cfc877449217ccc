// Zevrin Software - VR - Skin
// <version>
// Filename: basic.zvsk
// Generated <date>

function rundivoSkin(player,base) {
	player.addVariable('count', 1, 3, { ignoreInState: 0  });
	player.addVariable('flag', 2, true, { ignoreInState: 0  });
	player.addVariable('name', 0, "hello", { ignoreInState: 0  });
	var me=this;
	var skin=this;
	var flag=false;
	var hotspotTemplates={};
	var skinKeyPressed = 0;
	this.player=player;
	this.player.vrSkinObj=this;
	this.zvUserdata=player.userdata;
	this.lastSize={ w: -1,h: -1 };
	var basePath="";
	// auto detect base path
	if (base=='?') {
		var scripts = document.getElementsByTagName('script');
		for(var i=0;i<scripts.length;i++) {
			var src=scripts[i].src;
			if (src.indexOf('skin.js')>=0) {
				var p=src.lastIndexOf('/');
				if (p>=0) {
					basePath=src.substr(0,p+1);
				}
			}
		}
	} else
	if (base) {
		basePath=base;
	}
	this.elementMouseDown={};
	this.elementMouseOver={};
	var i;
	var hs,el,els,elo,ela,geometry,material;
	player.setMargins(10,0,0,20);
	
	this.findElements=function(id,regex) {
		var r=[];
		var pat=null;
		if (regex) {
			try { pat=new RegExp(id,''); } catch (e) { return r; }
		}
		if (!me.skinGroup) return r;
		var stack=[];
		stack.push(me.skinGroup);
		while(stack.length>0) {
			var e=stack.pop();
			if (regex) {
				if (pat.test(e.userData.zvId)) r.push(e);
			} else {
				if (e.userData.zvId==id) r.push(e);
			}
			if (e.children.length>0) {
				for(var i=0;i<e.children.length;i++) {
					stack.push(e.children[i]);
				}
			}
		}
		return r;
	}
	
	this.posInSkin=function(el, clonerParent) {
		var curParent=el.parent;
		var pos={x: el.position.x, y: el.position.y};
		while(curParent && curParent!=me.skinGroup) {
			pos.x+=curParent.position.x;
			pos.y+=curParent.position.y;
			if (curParent.parent) {
				curParent=curParent.parent;
			} else {
				curParent=clonerParent;
			}
		}
		return pos;
	}
	
	this._=function(text, params) {
		return player._(text, params);
	}
	this.languageChanged=function() {
		if (!me.skinGroup) return;
		var stack=[];
		stack.push(me.skinGroup);
		while(stack.length>0) {
			var e=stack.pop();
			if (e.userData && e.userData.zvUpdateText) {
				e.userData.zvUpdateText();
			}
			if (e.children.length>0) {
				for(var i=0;i<e.children.length;i++) {
					stack.push(e.children[i]);
				}
			}
		}
	}
	player.addListener('languagechanged', this.languageChanged);
	this.getElementVrPosition = function(el, x, y) {
		var vrPos = {x: 0, y: 0};
		var renderableEl = (el.parent && (el.parent.type == 'Mesh' || el.parent.type == 'Group') && el.parent.userData.width !== undefined);
		switch (el.userData.hanchor) {
		case 0:
			vrPos.x = (renderableEl ? el.parent.position.x : 0) - ((renderableEl ? el.parent.userData.width : 800) / 200.0) + (x / 100.0) + (el.userData.width / 200.0);
			break;
		case 1:
			vrPos.x = (renderableEl ? el.parent.position.x : 0) + (x / 100.0);
			break;
		case 2:
			vrPos.x = (renderableEl ? el.parent.position.x : 0) + ((renderableEl ? el.parent.userData.width : 800) / 200.0) - (x / 100.0) - (el.userData.width / 200.0);
			break;
		}
		switch (el.userData.vanchor) {
		case 0:
			vrPos.y = (renderableEl ? el.parent.position.y : 0) + ((renderableEl ? el.parent.userData.height : 600) / 200.0) - (y / 100.0) - (el.userData.height / 200.0);
			break;
		case 1:
			vrPos.y = (renderableEl ? el.parent.position.y : 0) - (y / 100.0);
			break;
		case 2:
			vrPos.y = (renderableEl ? el.parent.position.y : 0) - ((renderableEl ? el.parent.userData.height : 600) / 200.0) + (y / 100.0) + (el.userData.height / 200.0);
			break;
		}
		vrPos.x += el.userData.curScaleOffX;
		vrPos.y += el.userData.curScaleOffY;
		return vrPos;
	};
	this.addSkin=(function() {
		var hs='';
		this.zvCurrentTime=new Date().getTime();
		var group=player.getSkinGroup();
		if (!group) return;
		if (me.skinGroup) {
			if (group!==me.skinGroup) {
				me.skinGroup.children.slice().forEach(function(o) { group.add(o); });
				me.skinGroup=group;
			}
			return;
		}
		this.skinGroup=group;
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.translateX(-3.45);
		el.translateY(2.9);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'top';
		el.userData.x = -3.45;
		el.userData.y = 2.9;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.setOpacityInternal = (function(v) {
			if (me._top.material) me._top.material.opacity = v;
			me._top.visible = (v>0 && me._top.userData.visible);
		});
		el.userData.isVisible = function() {
			let vis = me._top.visible
			let parentEl = me._top.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._top.userData.opacity = v;
			v = v * me._top.userData.parentOpacity;
			me._top.userData.setOpacityInternal(v);
			for (let i = 0; i < me._top.children.length; i++) {
				let child = me._top.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._top.userData.parentOpacity = v;
			v = v * me._top.userData.opacity
			me._top.userData.setOpacityInternal(v);
			for (let i = 0; i < me._top.children.length; i++) {
				let child = me._top.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._top = el;
		el.userData.zvId="top";
		me._top.userData.zvIsActive = function() {
			let p = me._top.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._top.userData.zvUpdatePosition=function (useTransition) {
		}
		geometry = new THREE.PlaneBufferGeometry(1, 0.2, 5, 5 );
		geometry.name = 'label_geometry';
		material = new THREE.MeshBasicMaterial( {side : THREE.DoubleSide, transparent : true } ); 
		material.name = 'label_material';
		el = new THREE.Mesh( geometry, material );
		width = 1;
		height = 0.2;
		borderShape = new THREE.Shape();
		borderShape.moveTo((-width / 2.0) - 0.01 + 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01 - 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01, (-height / 2.0) - 0.01 + 0);
		borderShape.lineTo((-width / 2.0) - 0.01 + 0, (-height / 2.0) - 0.01);
		borderShape.lineTo((-width / 2.0) - 0.01, (height / 2.0) + 0.01 - 0);
		innerShape = new THREE.Path();
		innerShape.moveTo((-width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (-height / 2.0));
		innerShape.lineTo((-width / 2.0), (-height / 2.0));
		borderShape.holes.push(innerShape);
		borderGeometry = new THREE.ShapeGeometry(borderShape);
		borderGeometry.name = 'label_borderGeometry';
		borderMaterial = new THREE.MeshBasicMaterial( {color: new THREE.Color('rgba(0,0,0,1)').convertSRGBToLinear() , side: THREE.DoubleSide, transparent: true } );
		borderMaterial.name = 'label_borderMaterial';
		el.userData.border = new THREE.Mesh( borderGeometry, borderMaterial );
		el.userData.border.name = 'label_borderMesh';
		el.add(el.userData.border);
		el.userData.backgroundColorAlpha = 1;
		el.userData.borderColorAlpha = 1;
		el.userData.setOpacityInternal = function(v) {
			me._label.material.opacity = v;
			if (me._label.userData.hasScrollbar) {
				me._label.userData.scrollbar.material.opacity = v;
				me._label.userData.scrollbarBg.material.opacity = v;
			}
			me._label.userData.border.material.opacity = v * me._label.userData.borderColorAlpha;
			if (me._label.userData.zvSubElement) {
				me._label.userData.zvSubElement.material.opacity = v
				me._label.userData.zvSubElement.visible = (v>0 && me._label.userData.visible);
			}
			me._label.visible = (v>0 && me._label.userData.visible);
		}
		el.userData.setBackgroundColor = function(v) {
			me._label.material.color = v;
		}
		el.userData.setBackgroundColorAlpha = function(v) {
			me._label.userData.backgroundColorAlpha = v;
			me._label.userData.setOpacity(me._label.userData.opacity);
		}
		el.userData.setBorderColor = function(v) {
			me._label.userData.border.material.color = v;
		}
		el.userData.setBorderColorAlpha = function(v) {
			me._label.userData.borderColorAlpha = v;
			me._label.userData.setOpacity(me._label.userData.opacity);
		}
		el.translateX(0.01);
		el.translateY(-0.01);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'label';
		el.userData.x = 0.01;
		el.userData.y = -0.01;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.020);
		el.renderOrder = 2;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.isVisible = function() {
			let vis = me._label.visible
			let parentEl = me._label.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._label.userData.opacity = v;
			v = v * me._label.userData.parentOpacity;
			me._label.userData.setOpacityInternal(v);
			for (let i = 0; i < me._label.children.length; i++) {
				let child = me._label.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._label.userData.parentOpacity = v;
			v = v * me._label.userData.opacity
			me._label.userData.setOpacityInternal(v);
			for (let i = 0; i < me._label.children.length; i++) {
				let child = me._label.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._label = el;
		el.userData.textLines = [];
		el.userData.backgroundColor = new THREE.Color(1, 1, 1);
		el.userData.textColor = new THREE.Color(0, 0, 0);
		el.userData.textColorAlpha = 1;
		var canvas = document.createElement('canvas');
		canvas.width = 100;
		canvas.height = 20;
		el.userData.textCanvas = canvas;
		el.userData.textCanvasContext = canvas.getContext('2d');
		el.userData.zvStripTags = function(text) {
			var doc = new DOMParser().parseFromString(text, 'text/html');
			return doc.body.textContent || '';
		};
		el.userData.zvWrapText = function(scrollbar) {
			me._label.userData.totalHeight = 3;
			me._label.userData.textLines = [];
			var ctx = me._label.userData.textCanvasContext;
			var words = [];
			var tmpText = String(me._label.userData.zvText);
			var whiteSpaceIndex = tmpText.search(/[\s]/);
			while (whiteSpaceIndex != -1) {
				words.push(tmpText.substr(0, whiteSpaceIndex));
				if (tmpText.charAt(whiteSpaceIndex) == '\n') words.push('\n');
				tmpText = tmpText.substr(whiteSpaceIndex + 1);
				whiteSpaceIndex = tmpText.search(/[\s]/);
			}
			words.push(tmpText);
			var line = '';
			for (var i = 0; i < words.length; i++) {
				if (words[i] == '\n') {
					me._label.userData.textLines.push(line);
					line = '';
					me._label.userData.totalHeight += me._label.userData.lineHeight;
					continue;
				}
				var testLine = (line == '') ? words[i] : line + ' ' + words[i];
				var metrics = ctx.measureText(testLine);
				var testWidth = metrics.width;
				if (testWidth > me._label.userData.width - 0 - (scrollbar ? 25 : 0) && i > 0 && line != '') {
					me._label.userData.textLines.push(line);
					line = words[i];
					me._label.userData.totalHeight += me._label.userData.lineHeight;
				} else {
					line = testLine;
				}
			}
			me._label.userData.textLines.push(line);
			me._label.userData.totalHeight += me._label.userData.lineHeight;
		};
		el.userData.zvPaintCanvasText = function() {
			var el = me._label;
			var canv = me._label.userData.textCanvas;
			var ctx = me._label.userData.textCanvasContext;
			ctx.clearRect(0, 0, canv.width, canv.height);
			ctx.fillStyle = 'rgba(' + me._label.userData.backgroundColor.r * 255 + ', ' + me._label.userData.backgroundColor.g * 255 + ', ' + me._label.userData.backgroundColor.b * 255 + ', ' + me._label.userData.backgroundColorAlpha + ')';
			ctx.fillRect(0, 0, canv.width, canv.height);
			ctx.fillStyle = 'rgba(' + me._label.userData.textColor.r * 255 + ', ' + me._label.userData.textColor.g * 255 + ', ' + me._label.userData.textColor.b * 255 + ', ' + me._label.userData.textColorAlpha + ')';
			ctx.textBaseline = 'top';
			var x = (me._label.userData.boxWidth - (me._label.userData.hasScrollbar ? 25 : 0)) / 2;
			ctx.textAlign = 'center';
			var y = 3;
			for (var i = 0; i < me._label.userData.textLines.length; i++) {
				var curTextLine = me._label.userData.textLines[i];
				ctx.fillText(curTextLine, x, y);
				y += me._label.userData.lineHeight;
			}
			var textTexture = new THREE.CanvasTexture(canv);
			textTexture.name = 'label_texture';
			textTexture.minFilter = THREE.LinearFilter;
			textTexture.encoding = THREE.sRGBEncoding;
			textTexture.wrapS = THREE.ClampToEdgeWrapping;
			textTexture.wrapT = THREE.ClampToEdgeWrapping;
			if (me._label.material.map) {
				me._label.material.map.dispose();
			}
			me._label.material.map = textTexture;
			me._label.material.needsUpdate = true;
		};
		el.userData.zvRenderText = function() {
			['scrollbarBg', 'scrollbar', 'scrollbarPageDown', 'scrollbarPageUp'].forEach(function(k) {
				var o = me._label.userData[k];
				if (o) {
					me._label.remove(o);
					o.geometry.dispose();
					o.material.dispose();
					me._label.userData[k] = null;
				}
			});
			var canv = me._label.userData.textCanvas;
			var ctx = me._label.userData.textCanvasContext;
			ctx.font = '14px Verdana, sans-serif';
			me._label.userData.lineHeight = 16.8;
			me._label.userData.textLines = [me._label.userData.zvText];
			me._label.userData.totalHeight = 3 + me._label.userData.lineHeight;
			me._label.userData.boxWidth = me._label.userData.width;
			me._label.userData.boxHeight = me._label.userData.height;
			me._label.userData.hasScrollbar = false;
			canv.width = me._label.userData.boxWidth;
			canv.height = me._label.userData.boxHeight;
			ctx.font = '14px Verdana, sans-serif';
			me._label.userData.zvPaintCanvasText();
		};
		me._label.userData.zvUpdateText=function(force) {
			var params = [];
			var hs = player._("text", params);
			if (hs!=this.zvTextSource || force) {
				this.zvTextSource=hs;
				this.zvText=me._label.userData.zvStripTags(hs);
				this.zvRenderText();
			}
		}
		me._label.userData.zvUpdateText();
		el.userData.setBackgroundColor = function(v) {
			me._label.userData.backgroundColor = v;
		};
		el.userData.setBackgroundColorAlpha = function(v) {
			me._label.userData.backgroundColorAlpha = v;
		};
		el.userData.setTextColor = function(v) {
			me._label.userData.textColor = v;
		};
		el.userData.setTextColorAlpha = function(v) {
			me._label.userData.textColorAlpha = v;
		};
		el.userData.zvId="label";
		me._label.userData.zvIsActive = function() {
			let p = me._label.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._label.userData.zvUpdatePosition=function (useTransition) {
		}
		me._top.add(me._label);
		geometry = new THREE.PlaneBufferGeometry(1, 0.2, 5, 5 );
		geometry.name = 'box_geometry';
		material = new THREE.MeshBasicMaterial( { color: new THREE.Color('rgba(255,255,255,1)').convertSRGBToLinear(), side : THREE.DoubleSide, transparent : true } ); 
		material.name = 'box_material';
		el = new THREE.Mesh( geometry, material );
		width = 1;
		height = 0.2;
		borderShape = new THREE.Shape();
		borderShape.moveTo((-width / 2.0) - 0.01 + 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01 - 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01, (-height / 2.0) - 0.01 + 0);
		borderShape.lineTo((-width / 2.0) - 0.01 + 0, (-height / 2.0) - 0.01);
		borderShape.lineTo((-width / 2.0) - 0.01, (height / 2.0) + 0.01 - 0);
		innerShape = new THREE.Path();
		innerShape.moveTo((-width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (-height / 2.0));
		innerShape.lineTo((-width / 2.0), (-height / 2.0));
		borderShape.holes.push(innerShape);
		borderGeometry = new THREE.ShapeGeometry(borderShape);
		borderGeometry.name = 'box_borderGeometry';
		borderMaterial = new THREE.MeshBasicMaterial( {color: new THREE.Color('rgba(0,0,0,1)').convertSRGBToLinear() , side: THREE.DoubleSide, transparent: true } );
		borderMaterial.name = 'box_borderMaterial';
		el.userData.border = new THREE.Mesh( borderGeometry, borderMaterial );
		el.userData.border.name = 'box_borderMesh';
		el.add(el.userData.border);
		el.userData.backgroundColorAlpha = 1;
		el.userData.borderColorAlpha = 1;
		el.userData.setOpacityInternal = function(v) {
			me._box.material.opacity = v * me._box.userData.backgroundColorAlpha;
			me._box.userData.border.material.opacity = v * me._box.userData.borderColorAlpha;
			if (me._box.userData.zvSubElement) {
				me._box.userData.zvSubElement.material.opacity = v
				me._box.userData.zvSubElement.visible = (v>0 && me._box.userData.visible);
			}
			me._box.visible = (v>0 && me._box.userData.visible);
		}
		el.userData.setBackgroundColor = function(v) {
			me._box.material.color = v;
		}
		el.userData.setBackgroundColorAlpha = function(v) {
			me._box.userData.backgroundColorAlpha = v;
			me._box.userData.setOpacity(me._box.userData.opacity);
		}
		el.userData.setBorderColor = function(v) {
			me._box.userData.border.material.color = v;
		}
		el.userData.setBorderColorAlpha = function(v) {
			me._box.userData.borderColorAlpha = v;
			me._box.userData.setOpacity(me._box.userData.opacity);
		}
		el.translateX(0.01);
		el.translateY(-0.01);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'box';
		el.userData.x = 0.01;
		el.userData.y = -0.01;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.030);
		el.renderOrder = 3;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.isVisible = function() {
			let vis = me._box.visible
			let parentEl = me._box.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._box.userData.opacity = v;
			v = v * me._box.userData.parentOpacity;
			me._box.userData.setOpacityInternal(v);
			for (let i = 0; i < me._box.children.length; i++) {
				let child = me._box.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._box.userData.parentOpacity = v;
			v = v * me._box.userData.opacity
			me._box.userData.setOpacityInternal(v);
			for (let i = 0; i < me._box.children.length; i++) {
				let child = me._box.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._box = el;
		el.userData.zvId="box";
		me._box.userData.zvIsActive = function() {
			let p = me._box.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._box.userData.zvUpdatePosition=function (useTransition) {
		}
		me._top.add(me._box);
		me.skinGroup.add(me._top);
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.translateX(-3.49);
		el.translateY(2.89);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'area';
		el.userData.x = -3.49;
		el.userData.y = 2.89;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.020);
		el.renderOrder = 2;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.setOpacityInternal = (function(v) {
			if (me._area.material) me._area.material.opacity = v;
			me._area.visible = (v>0 && me._area.userData.visible);
		});
		el.userData.isVisible = function() {
			let vis = me._area.visible
			let parentEl = me._area.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._area.userData.opacity = v;
			v = v * me._area.userData.parentOpacity;
			me._area.userData.setOpacityInternal(v);
			for (let i = 0; i < me._area.children.length; i++) {
				let child = me._area.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._area.userData.parentOpacity = v;
			v = v * me._area.userData.opacity
			me._area.userData.setOpacityInternal(v);
			for (let i = 0; i < me._area.children.length; i++) {
				let child = me._area.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._area = el;
		el.userData.zvId="area";
		me._area.userData.zvIsActive = function() {
			let p = me._area.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._area.userData.zvUpdatePosition=function (useTransition) {
		}
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.translateX(0);
		el.translateY(0);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'inside';
		el.userData.x = 0;
		el.userData.y = 0;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.030);
		el.renderOrder = 3;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.setOpacityInternal = (function(v) {
			if (me._inside.material) me._inside.material.opacity = v;
			me._inside.visible = (v>0 && me._inside.userData.visible);
		});
		el.userData.isVisible = function() {
			let vis = me._inside.visible
			let parentEl = me._inside.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._inside.userData.opacity = v;
			v = v * me._inside.userData.parentOpacity;
			me._inside.userData.setOpacityInternal(v);
			for (let i = 0; i < me._inside.children.length; i++) {
				let child = me._inside.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._inside.userData.parentOpacity = v;
			v = v * me._inside.userData.opacity
			me._inside.userData.setOpacityInternal(v);
			for (let i = 0; i < me._inside.children.length; i++) {
				let child = me._inside.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._inside = el;
		el.userData.zvId="inside";
		me._inside.userData.zvIsActive = function() {
			let p = me._inside.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._inside.userData.zvUpdatePosition=function (useTransition) {
		}
		me._area.add(me._inside);
		me.skinGroup.add(me._area);
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.translateX(-3.5);
		el.translateY(2.9);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'list';
		el.userData.x = -3.5;
		el.userData.y = 2.9;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.030);
		el.renderOrder = 3;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.setOpacityInternal = (function(v) {
			if (me._list.material) me._list.material.opacity = v;
			me._list.visible = (v>0 && me._list.userData.visible);
		});
		el.userData.isVisible = function() {
			let vis = me._list.visible
			let parentEl = me._list.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._list.userData.opacity = v;
			v = v * me._list.userData.parentOpacity;
			me._list.userData.setOpacityInternal(v);
			for (let i = 0; i < me._list.children.length; i++) {
				let child = me._list.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._list.userData.parentOpacity = v;
			v = v * me._list.userData.opacity
			me._list.userData.setOpacityInternal(v);
			for (let i = 0; i < me._list.children.length; i++) {
				let child = me._list.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._list = el;
		el.userData.zvId="list";
		me._list.userData.zvIsActive = function() {
			let p = me._list.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._list.userData.zvUpdatePosition=function (useTransition) {
		}
		me.skinGroup.add(me._list);
		me._list.userData.zvInstances=[];
		me._top.userData.setOpacity(1.00);
		me._label.userData.setOpacity(1.00);
		me._box.userData.setOpacity(1.00);
		me._area.userData.setOpacity(1.00);
		me._inside.userData.setOpacity(1.00);
		me._list.userData.setOpacity(1.00);
	});
	this.removeSkin=function() {
	};
	function SkinCloner_list_Class(nodeId, parentScope, zvParent, parameter) {
		var me=this;
		me.parentScope=parentScope;
		me.zvParent=zvParent;
		me.findElements=skin.findElements;
		me.zvIndex=parameter.index;
		me.zvNodeId=nodeId;
		me.zvTitle=parameter.title;
		me.zvUserdata=skin.player.getNodeUserdata(me.zvNodeId);
		me.zvUserdata.nodeId=me.zvNodeId;
		me.elementMouseDown={};
		me.elementMouseOver={};
			me.__obj = new THREE.Group;
			me.__obj.name = 'list_subElement';
			me.__obj.position.x = parameter.left;
			me.__obj.position.y = parameter.top;
			me.__obj.userData.zvIsActive = function() {
				return player.getCurrentNode()==me.zvNodeId;
			}
			me.__obj.userData.zvElementNodeId=function() {
				return me.zvNodeId;
			}
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.translateX(0);
		el.translateY(0);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'item';
		el.userData.x = 0;
		el.userData.y = 0;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.setOpacityInternal = (function(v) {
			if (me._item.material) me._item.material.opacity = v;
			me._item.visible = (v>0 && me._item.userData.visible);
		});
		el.userData.isVisible = function() {
			let vis = me._item.visible
			let parentEl = me._item.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._item.userData.opacity = v;
			v = v * me._item.userData.parentOpacity;
			me._item.userData.setOpacityInternal(v);
			for (let i = 0; i < me._item.children.length; i++) {
				let child = me._item.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._item.userData.parentOpacity = v;
			v = v * me._item.userData.opacity
			me._item.userData.setOpacityInternal(v);
			for (let i = 0; i < me._item.children.length; i++) {
				let child = me._item.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._item = el;
		el.userData.zvId="item";
		me._item.userData.zvIsActive = function() {
			let p = me._item.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._item.userData.zvUpdatePosition=function (useTransition) {
		}
		me.__obj.add(me._item);
		me._item.userData.setOpacity(1.00);
	};
	function SkinHotspotClass_b(parentScope,hotspot) {
		var me=this;
		var flag=false;
		var hs='';
		me.parentScope=parentScope;
		me.hotspot=hotspot;
		var nodeId=String(hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvUserdata=skin.player.getNodeUserdata(nodeId);
		me.zvUserdata.nodeId=nodeId;
		me.elementMouseDown={};
		me.elementMouseOver={};
		me.findElements=function(id,regex) {
			return skin.findElements(id,regex);
		}
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.name = 'B';
		el.userData.x = -4;
		el.userData.y = 3;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.isVisible = function() {
			let vis = me._b.visible
			let parentEl = me._b.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._b.userData.opacity = v;
			v = v * me._b.userData.parentOpacity;
			me._b.userData.setOpacityInternal(v);
			for (let i = 0; i < me._b.children.length; i++) {
				let child = me._b.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._b.userData.parentOpacity = v;
			v = v * me._b.userData.opacity
			me._b.userData.setOpacityInternal(v);
			for (let i = 0; i < me._b.children.length; i++) {
				let child = me._b.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._b = el;
		el.userData.zvId="B";
		me._b.userData.zvIsActive = function() {
			return me._b.userData.zvElementNodeId()==player.getCurrentNode();
		}
		el.userData.zvElementNodeId=function() {
			if (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }
				return me.hotspot.url.substr(1, me.hotspot.url.length - 2);
			} else {
				if ((this.parentNode) && (this.parentNode.userData.zvElementNodeId)) {
					return this.parentNode.userData.zvElementNodeId();
				} else {
					return player.getCurrentNode();
				}
			}
		}
		me._b.userData.onclick=function (e) {
			player.triggerEvent('hsproxyclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.userData.ondblclick=function (e) {
			player.triggerEvent('hsproxydblclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.userData.onmouseenter=function (e) {
			player.setActiveHotspot(me.hotspot);
			me.elementMouseOver['b']=true;
			player.triggerEvent('hsproxyover', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.userData.onmouseleave=function (e) {
			player.setActiveHotspot(null);
			me.elementMouseOver['b']=false;
			player.triggerEvent('hsproxyout', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._b.userData.zvUpdatePosition=function (useTransition) {
		}
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.translateX(0.5);
		el.translateY(-0.1);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'B body';
		el.userData.x = 0.5;
		el.userData.y = -0.1;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.setOpacityInternal = (function(v) {
			if (me._b_body.material) me._b_body.material.opacity = v;
			me._b_body.visible = (v>0 && me._b_body.userData.visible);
		});
		el.userData.isVisible = function() {
			let vis = me._b_body.visible
			let parentEl = me._b_body.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._b_body.userData.opacity = v;
			v = v * me._b_body.userData.parentOpacity;
			me._b_body.userData.setOpacityInternal(v);
			for (let i = 0; i < me._b_body.children.length; i++) {
				let child = me._b_body.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._b_body.userData.parentOpacity = v;
			v = v * me._b_body.userData.opacity
			me._b_body.userData.setOpacityInternal(v);
			for (let i = 0; i < me._b_body.children.length; i++) {
				let child = me._b_body.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._b_body = el;
		el.userData.zvId="B body";
		me._b_body.userData.zvIsActive = function() {
			let p = me._b_body.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._b_body.userData.zvUpdatePosition=function (useTransition) {
		}
		me._b.add(me._b_body);
		me._b.userData.setOpacity(1.00);
		me.elementMouseOver['b']=false;
		me._b_body.userData.setOpacity(1.00);
			me.__obj = me._b;
			me.__obj.userData.hotspot = hotspot;
			me.__obj.userData.fromSkin = true;
	};
	function SkinHotspotClass_a(parentScope,hotspot) {
		var me=this;
		var flag=false;
		var hs='';
		me.parentScope=parentScope;
		me.hotspot=hotspot;
		var nodeId=String(hotspot.url);
		nodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }
		me.zvUserdata=skin.player.getNodeUserdata(nodeId);
		me.zvUserdata.nodeId=nodeId;
		me.elementMouseDown={};
		me.elementMouseOver={};
		me.findElements=function(id,regex) {
			return skin.findElements(id,regex);
		}
		el = new THREE.Group();
		el.userData.setOpacityInternal = function(v) {};
		el.name = 'A';
		el.userData.x = -4;
		el.userData.y = 3;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.isVisible = function() {
			let vis = me._a.visible
			let parentEl = me._a.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._a.userData.opacity = v;
			v = v * me._a.userData.parentOpacity;
			me._a.userData.setOpacityInternal(v);
			for (let i = 0; i < me._a.children.length; i++) {
				let child = me._a.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._a.userData.parentOpacity = v;
			v = v * me._a.userData.opacity
			me._a.userData.setOpacityInternal(v);
			for (let i = 0; i < me._a.children.length; i++) {
				let child = me._a.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._a = el;
		el.userData.zvId="A";
		me._a.userData.zvIsActive = function() {
			return me._a.userData.zvElementNodeId()==player.getCurrentNode();
		}
		el.userData.zvElementNodeId=function() {
			if (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }
				return me.hotspot.url.substr(1, me.hotspot.url.length - 2);
			} else {
				if ((this.parentNode) && (this.parentNode.userData.zvElementNodeId)) {
					return this.parentNode.userData.zvElementNodeId();
				} else {
					return player.getCurrentNode();
				}
			}
		}
		me._a.userData.onclick=function (e) {
			player.triggerEvent('hsproxyclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.userData.ondblclick=function (e) {
			player.triggerEvent('hsproxydblclick', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.userData.onmouseenter=function (e) {
			player.setActiveHotspot(me.hotspot);
			me.elementMouseOver['a']=true;
			player.triggerEvent('hsproxyover', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.userData.onmouseleave=function (e) {
			player.setActiveHotspot(null);
			me.elementMouseOver['a']=false;
			player.triggerEvent('hsproxyout', {'id': me.hotspot.id, 'url': me.hotspot.url});
		}
		me._a.userData.zvUpdatePosition=function (useTransition) {
		}
		geometry = new THREE.PlaneBufferGeometry(1, 0.2, 5, 5 );
		geometry.name = 'A title_geometry';
		material = new THREE.MeshBasicMaterial( {side : THREE.DoubleSide, transparent : true } ); 
		material.name = 'A title_material';
		el = new THREE.Mesh( geometry, material );
		width = 1;
		height = 0.2;
		borderShape = new THREE.Shape();
		borderShape.moveTo((-width / 2.0) - 0.01 + 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01 - 0, (height / 2.0) + 0.01);
		borderShape.lineTo((width / 2.0) + 0.01, (-height / 2.0) - 0.01 + 0);
		borderShape.lineTo((-width / 2.0) - 0.01 + 0, (-height / 2.0) - 0.01);
		borderShape.lineTo((-width / 2.0) - 0.01, (height / 2.0) + 0.01 - 0);
		innerShape = new THREE.Path();
		innerShape.moveTo((-width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (height / 2.0));
		innerShape.lineTo((width / 2.0), (-height / 2.0));
		innerShape.lineTo((-width / 2.0), (-height / 2.0));
		borderShape.holes.push(innerShape);
		borderGeometry = new THREE.ShapeGeometry(borderShape);
		borderGeometry.name = 'A title_borderGeometry';
		borderMaterial = new THREE.MeshBasicMaterial( {color: new THREE.Color('rgba(0,0,0,1)').convertSRGBToLinear() , side: THREE.DoubleSide, transparent: true } );
		borderMaterial.name = 'A title_borderMaterial';
		el.userData.border = new THREE.Mesh( borderGeometry, borderMaterial );
		el.userData.border.name = 'A title_borderMesh';
		el.add(el.userData.border);
		el.userData.backgroundColorAlpha = 1;
		el.userData.borderColorAlpha = 1;
		el.userData.setOpacityInternal = function(v) {
			me._a_title.material.opacity = v;
			if (me._a_title.userData.hasScrollbar) {
				me._a_title.userData.scrollbar.material.opacity = v;
				me._a_title.userData.scrollbarBg.material.opacity = v;
			}
			me._a_title.userData.border.material.opacity = v * me._a_title.userData.borderColorAlpha;
			if (me._a_title.userData.zvSubElement) {
				me._a_title.userData.zvSubElement.material.opacity = v
				me._a_title.userData.zvSubElement.visible = (v>0 && me._a_title.userData.visible);
			}
			me._a_title.visible = (v>0 && me._a_title.userData.visible);
		}
		el.userData.setBackgroundColor = function(v) {
			me._a_title.material.color = v;
		}
		el.userData.setBackgroundColorAlpha = function(v) {
			me._a_title.userData.backgroundColorAlpha = v;
			me._a_title.userData.setOpacity(me._a_title.userData.opacity);
		}
		el.userData.setBorderColor = function(v) {
			me._a_title.userData.border.material.color = v;
		}
		el.userData.setBorderColorAlpha = function(v) {
			me._a_title.userData.borderColorAlpha = v;
			me._a_title.userData.setOpacity(me._a_title.userData.opacity);
		}
		el.translateX(0.51);
		el.translateY(-0.11);
		el.scale.set(1.00, 1.00, 1.0);
		el.userData.width = 100;
		el.userData.height = 20;
		el.userData.scale = {x: 1.00, y: 1.00, z: 1.0};
		el.userData.curScaleOffX = 0;
		el.userData.curScaleOffY = 0;
		el.name = 'A title';
		el.userData.x = 0.51;
		el.userData.y = -0.11;
		el.userData.hanchor = 0;
		el.userData.vanchor = 0;
		el.translateZ(0.010);
		el.renderOrder = 1;
		el.rotateZ(0.00);
		el.userData.angle = 0.00;
		el.userData.isVisible = function() {
			let vis = me._a_title.visible
			let parentEl = me._a_title.parent;
			while (vis && parentEl) {
				if (!parentEl.visible) {
					vis = false;
					break;
				}
				parentEl = parentEl.parent;
			}
			return vis;
		}
		el.userData.setOpacity = (function(v) {
			me._a_title.userData.opacity = v;
			v = v * me._a_title.userData.parentOpacity;
			me._a_title.userData.setOpacityInternal(v);
			for (let i = 0; i < me._a_title.children.length; i++) {
				let child = me._a_title.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.userData.setParentOpacity = (function(v) {
			me._a_title.userData.parentOpacity = v;
			v = v * me._a_title.userData.opacity
			me._a_title.userData.setOpacityInternal(v);
			for (let i = 0; i < me._a_title.children.length; i++) {
				let child = me._a_title.children[i];
				if (child.userData.setParentOpacity) {
					child.userData.setParentOpacity(v);
				}
			};
		});
		el.visible = true;
		el.userData.visible = true;
		el.userData.opacity = 1.00;
		el.userData.parentOpacity = 1.0;
		el.userData.transitions = [];
		me._a_title = el;
		el.userData.textLines = [];
		el.userData.backgroundColor = new THREE.Color(1, 1, 1);
		el.userData.textColor = new THREE.Color(0, 0, 0);
		el.userData.textColorAlpha = 1;
		var canvas = document.createElement('canvas');
		canvas.width = 100;
		canvas.height = 20;
		el.userData.textCanvas = canvas;
		el.userData.textCanvasContext = canvas.getContext('2d');
		el.userData.zvStripTags = function(text) {
			var doc = new DOMParser().parseFromString(text, 'text/html');
			return doc.body.textContent || '';
		};
		el.userData.zvWrapText = function(scrollbar) {
			me._a_title.userData.totalHeight = 3;
			me._a_title.userData.textLines = [];
			var ctx = me._a_title.userData.textCanvasContext;
			var words = [];
			var tmpText = String(me._a_title.userData.zvText);
			var whiteSpaceIndex = tmpText.search(/[\s]/);
			while (whiteSpaceIndex != -1) {
				words.push(tmpText.substr(0, whiteSpaceIndex));
				if (tmpText.charAt(whiteSpaceIndex) == '\n') words.push('\n');
				tmpText = tmpText.substr(whiteSpaceIndex + 1);
				whiteSpaceIndex = tmpText.search(/[\s]/);
			}
			words.push(tmpText);
			var line = '';
			for (var i = 0; i < words.length; i++) {
				if (words[i] == '\n') {
					me._a_title.userData.textLines.push(line);
					line = '';
					me._a_title.userData.totalHeight += me._a_title.userData.lineHeight;
					continue;
				}
				var testLine = (line == '') ? words[i] : line + ' ' + words[i];
				var metrics = ctx.measureText(testLine);
				var testWidth = metrics.width;
				if (testWidth > me._a_title.userData.width - 0 - (scrollbar ? 25 : 0) && i > 0 && line != '') {
					me._a_title.userData.textLines.push(line);
					line = words[i];
					me._a_title.userData.totalHeight += me._a_title.userData.lineHeight;
				} else {
					line = testLine;
				}
			}
			me._a_title.userData.textLines.push(line);
			me._a_title.userData.totalHeight += me._a_title.userData.lineHeight;
		};
		el.userData.zvPaintCanvasText = function() {
			var el = me._a_title;
			var canv = me._a_title.userData.textCanvas;
			var ctx = me._a_title.userData.textCanvasContext;
			ctx.clearRect(0, 0, canv.width, canv.height);
			ctx.fillStyle = 'rgba(' + me._a_title.userData.backgroundColor.r * 255 + ', ' + me._a_title.userData.backgroundColor.g * 255 + ', ' + me._a_title.userData.backgroundColor.b * 255 + ', ' + me._a_title.userData.backgroundColorAlpha + ')';
			ctx.fillRect(0, 0, canv.width, canv.height);
			ctx.fillStyle = 'rgba(' + me._a_title.userData.textColor.r * 255 + ', ' + me._a_title.userData.textColor.g * 255 + ', ' + me._a_title.userData.textColor.b * 255 + ', ' + me._a_title.userData.textColorAlpha + ')';
			ctx.textBaseline = 'top';
			var x = (me._a_title.userData.boxWidth - (me._a_title.userData.hasScrollbar ? 25 : 0)) / 2;
			ctx.textAlign = 'center';
			var y = 3;
			for (var i = 0; i < me._a_title.userData.textLines.length; i++) {
				var curTextLine = me._a_title.userData.textLines[i];
				ctx.fillText(curTextLine, x, y);
				y += me._a_title.userData.lineHeight;
			}
			var textTexture = new THREE.CanvasTexture(canv);
			textTexture.name = 'A title_texture';
			textTexture.minFilter = THREE.LinearFilter;
			textTexture.encoding = THREE.sRGBEncoding;
			textTexture.wrapS = THREE.ClampToEdgeWrapping;
			textTexture.wrapT = THREE.ClampToEdgeWrapping;
			if (me._a_title.material.map) {
				me._a_title.material.map.dispose();
			}
			me._a_title.material.map = textTexture;
			me._a_title.material.needsUpdate = true;
		};
		el.userData.zvRenderText = function() {
			['scrollbarBg', 'scrollbar', 'scrollbarPageDown', 'scrollbarPageUp'].forEach(function(k) {
				var o = me._a_title.userData[k];
				if (o) {
					me._a_title.remove(o);
					o.geometry.dispose();
					o.material.dispose();
					me._a_title.userData[k] = null;
				}
			});
			var canv = me._a_title.userData.textCanvas;
			var ctx = me._a_title.userData.textCanvasContext;
			ctx.font = '14px Verdana, sans-serif';
			me._a_title.userData.lineHeight = 16.8;
			me._a_title.userData.textLines = [me._a_title.userData.zvText];
			me._a_title.userData.totalHeight = 3 + me._a_title.userData.lineHeight;
			me._a_title.userData.boxWidth = me._a_title.userData.width;
			me._a_title.userData.boxHeight = me._a_title.userData.height;
			me._a_title.userData.hasScrollbar = false;
			canv.width = me._a_title.userData.boxWidth;
			canv.height = me._a_title.userData.boxHeight;
			ctx.font = '14px Verdana, sans-serif';
			me._a_title.userData.zvPaintCanvasText();
		};
		me._a_title.userData.zvUpdateText=function(force) {
			var params = [];
			var hs = player._("text", params);
			if (hs!=this.zvTextSource || force) {
				this.zvTextSource=hs;
				this.zvText=me._a_title.userData.zvStripTags(hs);
				this.zvRenderText();
			}
		}
		me._a_title.userData.zvUpdateText();
		el.userData.setBackgroundColor = function(v) {
			me._a_title.userData.backgroundColor = v;
		};
		el.userData.setBackgroundColorAlpha = function(v) {
			me._a_title.userData.backgroundColorAlpha = v;
		};
		el.userData.setTextColor = function(v) {
			me._a_title.userData.textColor = v;
		};
		el.userData.setTextColorAlpha = function(v) {
			me._a_title.userData.textColorAlpha = v;
		};
		el.userData.zvId="A title";
		me._a_title.userData.zvIsActive = function() {
			let p = me._a_title.parent;
			return (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;
		}
		me._a_title.userData.zvUpdatePosition=function (useTransition) {
		}
		me._a.add(me._a_title);
		me._a.userData.setOpacity(1.00);
		me.elementMouseOver['a']=false;
		me._a_title.userData.setOpacity(1.00);
			me.__obj = me._a;
			me.__obj.userData.hotspot = hotspot;
			me.__obj.userData.fromSkin = true;
	};
	me.addSkinHotspot=function(hotspot) {
		var hsinst = null;
		if (hotspot.skinid=='A') {
			hotspot.skinid = 'A';
			hsinst = new SkinHotspotClass_a(me, hotspot);
			if (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {
				hotspotTemplates[hotspot.skinid] = [];
			}
			hotspotTemplates[hotspot.skinid].push(hsinst);
		} else
		if (hotspot.skinid=='B') {
			hotspot.skinid = 'B';
			hsinst = new SkinHotspotClass_b(me, hotspot);
			if (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {
				hotspotTemplates[hotspot.skinid] = [];
			}
			hotspotTemplates[hotspot.skinid].push(hsinst);
		}
		return (hsinst ? hsinst.__obj : null);
	}
	me.removeSkinHotspots=function() {
		hotspotTemplates = {};
	}
	player.addListener('changenode', function() {
		me.zvUserdata=player.userdata;
	});
	me.skinTimerEvent=function() {
		if (!player.isInVR() || !me.skinGroup) return;
		me.zvCurrentTime=new Date().getTime();
	};
	player.addListener('timer', me.skinTimerEvent);
	player.addListener('entervr', function() { me.addSkin(); player.triggerEvent('changenode'); });
	player.addListener('exitvr', function() { me.removeSkin(); });
	me.skinTimerEvent();
};